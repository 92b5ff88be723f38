/*
 * Records are filled from JSON by their own Read methods, which call the RecordReader once per
 * field. The sample types below cover numbers, strings, both kinds of enum, arrays, nested records
 * and optional fields. The reader keeps the first error with the full path to the field, and after
 * that leaves outputs alone. That is why a Read method can ignore the single results and return
 * Ok() at the end.
 */
#include "platform/resources/RecordReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
namespace {

// Read by name through the table below, whereas Element is passed without a table and is read as a
// number.
enum class Stance { Standing, Crouching, Airborne };
// The underlying type sets the accepted bounds, so 256 and -1 are reported as outside [0, 255].
enum class Element : uint8_t { Fire, Water };

// An unknown name is answered with these names in this order, so reordering the table changes the
// error text.
constexpr EnumName<Stance> kStances[] = {{"standing", Stance::Standing},
                                         {"crouching", Stance::Crouching},
                                         {"airborne", Stance::Airborne}};

struct Stats {
    int power = 0;
    std::vector<int> attack;

    bool Read(RecordReader& r) {
        r.Field("power", power);
        r.Field("attack", attack);
        return r.Ok();
    }
};

// Used as an array element: the reader adds the index to the path, as in 'moves[1].damage'.
struct Move {
    std::string name;
    int damage = 0;

    bool Read(RecordReader& r) {
        r.Field("name", name);
        r.Field("damage", damage);
        return r.Ok();
    }
};

struct Fighter {
    std::string name;
    int maxHealth = 0;
    float walkSpeed = 0;
    double weight = 0;
    bool boss = false;
    Stance stance = Stance::Standing;
    Element element = Element::Fire;
    std::vector<Stance> guards;
    Stats stats;
    std::vector<Move> moves;
    int armour = 0;
    int64_t score = 0;

    bool Read(RecordReader& r) {
        r.Field("name", name);
        r.Field("maxHealth", maxHealth);
        r.Field("walkSpeed", walkSpeed);
        r.Field("weight", weight);
        r.Field("boss", boss);
        r.Field("stance", stance, kStances);
        r.Field("element", element);
        // The third argument is the value used when the field is absent, and the names follow it.
        r.Optional("guards", guards, {Stance::Standing}, kStances);
        r.Nested("stats", stats);
        r.Field("moves", moves);
        // The default covers only an absent field. One that is present but null or of the wrong
        // type is still an error.
        r.Optional("armour", armour, 3);
        r.Optional("score", score, 0);
        return r.Ok();
    }
};

constexpr const char* kSource = "assets/Player/Stats/Gomu.json";

// Leaves out guards, armour and score so that their defaults come into play. Each call parses a
// new document, which a test may alter freely.
nlohmann::json GoodFighter() {
    return nlohmann::json::parse(R"({
        "name": "Gomu", "maxHealth": 1000, "walkSpeed": 3, "weight": 72.5, "boss": false,
        "stance": "crouching", "element": 1,
        "stats": {"power": 40, "attack": [5, 8, 13]},
        "moves": [{"name": "jab", "damage": 30}, {"name": "sweep", "damage": 55}]
    })");
}

TEST(RecordReader, ReadsEveryFieldKind) {
    const nlohmann::json json = GoodFighter();
    RecordReader reader(json, kSource);
    Fighter f;
    ASSERT_TRUE(f.Read(reader)) << reader.Error();
    EXPECT_EQ(reader.Error(), "");
    EXPECT_EQ(f.name, "Gomu");
    EXPECT_EQ(f.maxHealth, 1000);
    EXPECT_EQ(f.walkSpeed, 3.0f);  // a whole number is fine for a float
    EXPECT_EQ(f.weight, 72.5);
    EXPECT_FALSE(f.boss);
    EXPECT_EQ(f.stance, Stance::Crouching);
    EXPECT_EQ(f.element, Element::Water);
    EXPECT_EQ(f.guards, std::vector<Stance>{Stance::Standing});
    EXPECT_EQ(f.stats.power, 40);
    EXPECT_EQ(f.stats.attack, (std::vector<int>{5, 8, 13}));
    ASSERT_EQ(f.moves.size(), 2u);
    EXPECT_EQ(f.moves[1].name, "sweep");
    EXPECT_EQ(f.moves[1].damage, 55);
    EXPECT_EQ(f.armour, 3);
    EXPECT_EQ(f.score, 0);
}

TEST(RecordReader, EachFieldErrorNamesRecordAndField) {
    struct Case {
        const char* pointer;
        const char* value;  // JSON text; empty removes the field
        // Without the leading source name, which is added before comparing.
        const char* message;
    };
    // Integers are judged by how they are written, so 3.0 is refused though its value is whole.
    // The range cases sit just past a limit: -2147483649 is one below the smallest int and
    // 9223372036854775808 one above the largest int64_t. 1e39 is a valid double but exceeds the
    // largest float, about 3.4e38. Null counts as present with the wrong type, not as missing.
    const Case cases[] = {
        {"/maxHealth", "", "field 'maxHealth': missing"},
        {"/maxHealth", R"("lots")", R"(field 'maxHealth': expected an integer, got string "lots")"},
        {"/maxHealth", "2.5", "field 'maxHealth': expected an integer, got number 2.5"},
        {"/maxHealth", "3.0", "field 'maxHealth': expected an integer, got number 3.0"},
        {"/maxHealth", "null", "field 'maxHealth': expected an integer, got null"},
        {"/maxHealth", "true", "field 'maxHealth': expected an integer, got boolean true"},
        {"/maxHealth", "3000000000",
         "field 'maxHealth': 3000000000 is out of range [-2147483648, 2147483647]"},
        {"/maxHealth", "-2147483649",
         "field 'maxHealth': -2147483649 is out of range [-2147483648, 2147483647]"},
        {"/score", "9223372036854775808",
         "field 'score': 9223372036854775808 is out of range [-9223372036854775808, "
         "9223372036854775807]"},
        {"/walkSpeed", R"("fast")", R"(field 'walkSpeed': expected a number, got string "fast")"},
        {"/walkSpeed", "1e39", "field 'walkSpeed': 1e+39 is out of range for a float"},
        {"/name", "5", "field 'name': expected a string, got number 5"},
        {"/boss", "1", "field 'boss': expected a boolean, got number 1"},
        {"/stance", R"("flying")",
         R"(field 'stance': unknown name "flying"; expected one of standing, crouching, airborne)"},
        {"/stance", "1", "field 'stance': expected a string, got number 1"},
        {"/element", "256", "field 'element': 256 is out of range [0, 255]"},
        {"/element", "-1", "field 'element': -1 is out of range [0, 255]"},
        {"/guards", R"(["standing", "sitting"])",
         R"(field 'guards[1]': unknown name "sitting"; expected one of standing, crouching, airborne)"},
        {"/armour", R"("thick")", R"(field 'armour': expected an integer, got string "thick")"},
        {"/armour", "null", "field 'armour': expected an integer, got null"},
        {"/stats", "5", "field 'stats': expected an object, got number 5"},
        {"/stats/power", "", "field 'stats.power': missing"},
        {"/stats/attack/2", R"("x")",
         R"(field 'stats.attack[2]': expected an integer, got string "x")"},
        {"/stats/attack", "{}", "field 'stats.attack': expected an array, got object"},
        {"/moves/1/damage", "", "field 'moves[1].damage': missing"},
        {"/moves/0", "[]", "field 'moves[0]': expected an object, got array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pointer) + " = " + c.value);
        nlohmann::json json = GoodFighter();
        const nlohmann::json::json_pointer at(c.pointer);
        if (*c.value == '\0') {
            // A pointer cannot remove its own target, so the last key is erased from the parent
            // object.
            json.at(at.parent_pointer()).erase(at.back());
        } else {
            // Indexing creates a member that is not there yet, which guards, armour and score
            // need; at() would throw for them.
            json[at] = nlohmann::json::parse(c.value);
        }
        RecordReader reader(json, kSource);
        Fighter f;
        EXPECT_FALSE(f.Read(reader));
        EXPECT_FALSE(reader.Ok());
        // Built with append: GCC 12 warns falsely (-Warray-bounds) on operator+ here.
        std::string expected = kSource;
        expected.append(": ").append(c.message);
        EXPECT_EQ(reader.Error(), expected);
    }
}

TEST(RecordReader, FirstErrorWinsAndLaterReadsLeaveOutputsAlone) {
    const auto json = nlohmann::json::parse(R"({"a": "x", "b": "y", "list": [1, "two"], "n": 5})");
    RecordReader reader(json, "test.json");
    // Starts with a value of its own, to show that the valid 1 read before the bad element does
    // not reach the output.
    std::vector<int> list = {9};
    EXPECT_FALSE(reader.Field("list", list));
    EXPECT_EQ(list, std::vector<int>{9});  // not half-filled

    int n = 7, fallback = 7;
    std::string a = "old";
    // The document holds a valid 5 for "n", yet the failed reader refuses to hand it over.
    EXPECT_FALSE(reader.Field("n", n));
    EXPECT_FALSE(reader.Field("a", a));
    // Even the default is withheld after an error: `fallback` stays 7 and does not become 1.
    EXPECT_FALSE(reader.Optional("absent", fallback, 1));
    // A later Fail returns false as well but does not replace the stored message.
    EXPECT_FALSE(reader.Fail("b", "bad"));
    EXPECT_EQ(n, 7);
    EXPECT_EQ(a, "old");
    EXPECT_EQ(fallback, 7);
    EXPECT_EQ(reader.Error(),
              "test.json: field 'list[1]': expected an integer, got string \"two\"");
}

TEST(RecordReader, TopLevelMustBeAnObject) {
    const auto json = nlohmann::json::parse("[1, 2]");
    RecordReader reader(json, "test.json");
    int n = 0;
    EXPECT_FALSE(reader.Field("n", n));
    EXPECT_FALSE(reader.Has("n"));
    // No field is named, since the record itself has the wrong type.
    EXPECT_EQ(reader.Error(), "test.json: expected an object, got array");
}

TEST(RecordReader, ValidationFailuresReadLikeFieldErrors) {
    struct Positive {
        int value = 0;
        bool Read(RecordReader& r) {
            // Returns early so that the check below judges only a value that was really read.
            if (!r.Field("value", value))
                return false;
            if (value <= 0)
                return r.Fail("value", "must be positive");
            return true;
        }
    };
    struct Silent {
        // Refuses without calling Fail, so the enclosing Nested has to supply the message.
        bool Read(RecordReader&) { return false; }
    };
    struct Holder {
        Positive positive;
        Silent silent;
        // The order decides which error is kept. With -3, `positive` fails first and hides the
        // refusal of `silent`; with 3 it passes and the refusal is reported. Fail is given just
        // "value", and the nesting turns that into 'positive.value'.
        bool Read(RecordReader& r) {
            r.Nested("positive", positive);
            r.Nested("silent", silent);
            return r.Ok();
        }
    };

    const auto bad = nlohmann::json::parse(R"({"positive": {"value": -3}, "silent": {}})");
    RecordReader first(bad, "h.json");
    Holder h;
    EXPECT_FALSE(h.Read(first));
    EXPECT_EQ(first.Error(), "h.json: field 'positive.value': must be positive");

    const auto good = nlohmann::json::parse(R"({"positive": {"value": 3}, "silent": {}})");
    RecordReader second(good, "h.json");
    EXPECT_FALSE(h.Read(second));
    EXPECT_EQ(second.Error(), "h.json: field 'silent': rejected by its reader");
}

}  // namespace
}  // namespace eng
