// clashline-roster-sheet: writes a PNG of every hero side by side in its fight look (base forms,
// then super forms), rendered headless from the records and rig under the game's assets.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <string>

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "render/RosterSheet.h"
#include "render/Screenshot.h"
#include "render/TextCache.h"

int main(int argc, char** argv) {
    CLI::App app{"Clashline roster sheet: every hero side by side"};
    std::string file;
    render::RosterSheetLayout layout;
    app.add_option("file", file, "PNG to write")->required();
    app.add_option("--cell-width", layout.cellWidth, "Pixels per hero")
        ->check(CLI::Range(40, 1000));
    app.add_option("--cell-height", layout.cellHeight, "Pixels per hero")
        ->check(CLI::Range(60, 2000));
    app.add_option("--per-row", layout.perRow, "Heroes per row")->check(CLI::Range(1, 16));
    CLI11_PARSE(app, argc, argv);

    eng::Resources resources(eng::Resources::DefaultRoot());
    render::TextCache text;
    const render::SurfacePtr sheet = render::DrawRosterSheet(resources, &text, layout);
    if (!sheet || !render::SavePng(sheet.get(), file))
        return 1;
    eng::Log::Info("Roster sheet written to {}", file);
    return 0;
}
