#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the server tests: a temporary folder, a socket in it (no TCP
# port to collide with), run by an unprivileged user, removed afterwards. Sourced by tools/test
# and .ci/run:
#   clashline_pg_start && trap clashline_pg_stop EXIT
# sets CLASHLINE_TEST_PG_URL, or leaves it unset (saying why) when no cluster can be started.
# A URL already set by the caller is used as it is and never stopped here.

CLASHLINE_PG_DIR=""
CLASHLINE_PG_RUN=()

clashline_pg_bindir() {
    local dir
    dir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
    [ -n "$dir" ] && [ -x "$dir/initdb" ] && [ -x "$dir/pg_ctl" ] && echo "$dir"
}

clashline_pg_start() {
    if [ -n "${CLASHLINE_TEST_PG_URL:-}" ]; then
        echo "PostgreSQL tests: on the given CLASHLINE_TEST_PG_URL" >&2
        return 0
    fi
    local bin
    bin="$(clashline_pg_bindir)" || true
    if [ -z "$bin" ]; then
        echo "PostgreSQL tests: skipped (no PostgreSQL server installed); SQLite only" >&2
        return 0
    fi
    # initdb refuses root: the cluster runs as nobody, in a folder nobody owns.
    CLASHLINE_PG_RUN=()
    if [ "$(id -u)" -eq 0 ]; then
        if ! command -v runuser >/dev/null 2>&1 || ! id nobody >/dev/null 2>&1; then
            echo "PostgreSQL tests: skipped (no unprivileged user to run the cluster); SQLite only" >&2
            return 0
        fi
        CLASHLINE_PG_RUN=(runuser -u nobody --)
    fi
    CLASHLINE_PG_DIR="$(mktemp -d --suffix=.clashline-pg)"  # under $TMPDIR, else /tmp
    chmod 755 "$CLASHLINE_PG_DIR"
    [ ${#CLASHLINE_PG_RUN[@]} -gt 0 ] && chown nobody "$CLASHLINE_PG_DIR"
    # Throwaway data: no fsync; enough connections for every test running at once.
    if ! (cd "$CLASHLINE_PG_DIR" &&
        "${CLASHLINE_PG_RUN[@]}" "$bin/initdb" -D "$CLASHLINE_PG_DIR/data" -U clashline \
            --auth=trust -E UTF8 --no-locale >"$CLASHLINE_PG_DIR/initdb.log" 2>&1 &&
        "${CLASHLINE_PG_RUN[@]}" "$bin/pg_ctl" -D "$CLASHLINE_PG_DIR/data" -w -t 30 \
            -l "$CLASHLINE_PG_DIR/server.log" \
            -o "-c listen_addresses='' -c unix_socket_directories='$CLASHLINE_PG_DIR' -c fsync=off -c max_connections=400" \
            start >/dev/null); then
        echo "PostgreSQL tests: skipped (the throwaway cluster did not start); SQLite only" >&2
        tail -n 20 "$CLASHLINE_PG_DIR"/*.log >&2 2>/dev/null || true
        clashline_pg_stop
        return 0
    fi
    export CLASHLINE_TEST_PG_URL="postgresql:///postgres?host=$CLASHLINE_PG_DIR&user=clashline"
    echo "PostgreSQL tests: on a throwaway cluster in $CLASHLINE_PG_DIR" >&2
}

clashline_pg_stop() {
    [ -n "$CLASHLINE_PG_DIR" ] || return 0
    local bin
    bin="$(clashline_pg_bindir)" || true
    if [ -n "$bin" ] && [ -f "$CLASHLINE_PG_DIR/data/postmaster.pid" ]; then
        (cd "$CLASHLINE_PG_DIR" &&
            "${CLASHLINE_PG_RUN[@]}" "$bin/pg_ctl" -D "$CLASHLINE_PG_DIR/data" -m immediate -w \
                stop >/dev/null 2>&1) || true
    fi
    rm -rf "$CLASHLINE_PG_DIR"
    CLASHLINE_PG_DIR=""
    unset CLASHLINE_TEST_PG_URL
}
