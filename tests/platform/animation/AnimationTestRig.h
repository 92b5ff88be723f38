// Skeleton records for the animation tests and benchmark: a tiny hand-written rig and a generated
// humanoid-sized one, plus a scratch assets folder to load them from as files.
#pragma once

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/animation/SkeletonData.h"

namespace eng::test {

// root → body (y 1) → arm (y 1, length 2) → hand (x 2). Timelines of the animations:
//   Idle   1 s   arm rotation 0 → 90 → 0; events "step" at 0.25 and 0.75
//   Attack 0.5 s arm rotation 0 → 90 by 0.25; body x 0 → 1; fist-hit box shown 0.2–0.3;
//                events "hit" at 0.2 (int 7, float 1.5, string "fist") and "last" at 0.5
//   Spin   1 s   arm rotation 0 → 360 in quarter keys
//   Turn   1 s   arm rotation 170 → -170 (the short way, through 180)
//   Left, Right  1 s  body x held at -2 / 2
inline const char* kTinyRig = R"json({
  "palette": {"skin": "#ff8000", "cloth": "#0000ff"},
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "y": 1},
    {"name": "arm", "parent": "body", "y": 1, "length": 2},
    {"name": "hand", "parent": "arm", "x": 2}
  ],
  "slots": [
    {"name": "body", "bone": "body", "attachment": "body"},
    {"name": "arm", "bone": "arm", "attachment": "arm"},
    {"name": "fist-hit", "bone": "hand"}
  ],
  "skins": [
    {"name": "default", "attachments": [
      {"slot": "fist-hit", "kind": "boundingbox", "width": 1, "height": 0.5, "x": 0.5}]},
    {"name": "normal", "attachments": [
      {"slot": "body", "kind": "box", "width": 1, "height": 2, "palette": "cloth"},
      {"slot": "arm", "kind": "capsule", "width": 2, "height": 0.4, "x": 1, "palette": "skin"}]},
    {"name": "super", "attachments": [
      {"slot": "body", "kind": "box", "width": 1.2, "height": 2, "color": "#ffff00"},
      {"slot": "arm", "kind": "polygon", "points": [[0, -0.2], [2, 0], [0, 0.2]],
       "palette": "skin"}]},
    {"name": "wide", "attachments": [
      {"slot": "body", "kind": "box", "width": 1.5, "height": 2, "palette": "cloth"}],
     "scales": [{"bone": "arm", "y": 2}]}
  ],
  "animations": [
    {"name": "Idle", "duration": 1,
     "bones": [{"bone": "arm", "keys": [{"time": 0, "rotation": 0}, {"time": 0.5, "rotation": 90},
                                        {"time": 1, "rotation": 0}]}],
     "events": [{"time": 0.25, "name": "step"}, {"time": 0.75, "name": "step"}]},
    {"name": "Attack", "duration": 0.5,
     "bones": [{"bone": "arm", "keys": [{"time": 0, "rotation": 0}, {"time": 0.25, "rotation": 90}]},
               {"bone": "body", "keys": [{"time": 0, "x": 0}, {"time": 0.5, "x": 1}]}],
     "slots": [{"slot": "fist-hit", "keys": [{"time": 0.2, "attachment": "fist-hit"},
                                             {"time": 0.3, "attachment": null}]}],
     "events": [{"time": 0.2, "name": "hit", "int": 7, "float": 1.5, "string": "fist"},
                {"time": 0.5, "name": "last"}]},
    {"name": "Spin", "duration": 1,
     "bones": [{"bone": "arm", "keys": [{"time": 0, "rotation": 0}, {"time": 0.25, "rotation": 90},
                                        {"time": 0.5, "rotation": 180},
                                        {"time": 0.75, "rotation": 270},
                                        {"time": 1, "rotation": 360}]}]},
    {"name": "Turn", "duration": 1,
     "bones": [{"bone": "arm", "keys": [{"time": 0, "rotation": 170},
                                        {"time": 1, "rotation": -170}]}]},
    {"name": "Left", "duration": 1,
     "bones": [{"bone": "body", "keys": [{"time": 0, "x": -2}]}]},
    {"name": "Right", "duration": 1,
     "bones": [{"bone": "body", "keys": [{"time": 0, "x": 2}]}]}
  ]
})json";

inline std::shared_ptr<const SkeletonData> TinyRig() {
    return SkeletonData::Parse(kTinyRig, "TinyRig");
}

// A fighter-sized rig written the way a content script would: `bones` bones in a spine-and-limbs
// tree, a slot per bone (every other one a hit box), and `animations` animations that key every
// bone's rotation, the root's position and a hit box, with a few events.
inline nlohmann::json MakeHumanoidRig(int bones = 20, int animations = 6) {
    nlohmann::json doc;
    doc["palette"] = {{"skin", "#e0b090"}, {"cloth1", "#3050c0"}};
    doc["bones"] = nlohmann::json::array();
    doc["slots"] = nlohmann::json::array();
    nlohmann::json normal = nlohmann::json::array(), boxes = nlohmann::json::array();
    for (int i = 0; i < bones; ++i) {
        const std::string name = i == 0 ? "root" : "bone" + std::to_string(i);
        nlohmann::json bone = {{"name", name}, {"length", 1.0}};
        if (i > 0) {
            // Five chains of four hanging off the root, like a spine, two arms and two legs.
            const int parent = (i - 1) % 4 == 0 ? 0 : i - 1;
            bone["parent"] = parent == 0 ? "root" : "bone" + std::to_string(parent);
            bone["x"] = 1.0;
            bone["rotation"] = 15.0 * (i % 5);
        }
        doc["bones"].push_back(bone);
        doc["slots"].push_back({{"name", name}, {"bone", name}, {"attachment", name}});
        normal.push_back({{"slot", name},
                          {"kind", "capsule"},
                          {"width", 1.0},
                          {"height", 0.3},
                          {"x", 0.5},
                          {"palette", i % 2 ? "skin" : "cloth1"}});
        if (i % 2 == 0) {
            const std::string hit = name + "-hit";
            doc["slots"].push_back({{"name", hit}, {"bone", name}});
            boxes.push_back(
                {{"slot", hit}, {"kind", "boundingbox"}, {"width", 1.0}, {"height", 1.0}});
        }
    }
    doc["skins"] = {{{"name", "default"}, {"attachments", boxes}},
                    {{"name", "normal"}, {"attachments", normal}},
                    {{"name", "super"}, {"attachments", normal}}};
    doc["animations"] = nlohmann::json::array();
    for (int a = 0; a < animations; ++a) {
        const double duration = 0.5 + 0.25 * a;
        nlohmann::json timelines = nlohmann::json::array();
        for (int i = 0; i < bones; ++i) {
            nlohmann::json keys = nlohmann::json::array();
            for (int k = 0; k <= 4; ++k) {
                nlohmann::json key = {{"time", duration * k / 4},
                                      {"rotation", 20.0 * std::sin(k + i + a)}};
                if (i == 0) {
                    key["x"] = 0.1 * k;
                    key["y"] = 0.05 * (k % 2);
                }
                keys.push_back(key);
            }
            timelines.push_back(
                {{"bone", i == 0 ? "root" : "bone" + std::to_string(i)}, {"keys", keys}});
        }
        doc["animations"].push_back({{"name", "Anim" + std::to_string(a)},
                                     {"duration", duration},
                                     {"bones", timelines},
                                     {"slots",
                                      {{{"slot", "bone2-hit"},
                                        {"keys",
                                         {{{"time", duration * 0.3}, {"attachment", "bone2-hit"}},
                                          {{"time", duration * 0.6}, {"attachment", nullptr}}}}}}},
                                     {"events",
                                      {{{"time", duration * 0.3}, {"name", "hit"}},
                                       {{"time", duration * 0.9}, {"name", "recover"}}}}});
    }
    return doc;
}

// <temp>/clashline-anim-<pid>-<n>/ as an assets root, removed with its contents.
class ScratchAssets {
public:
    ScratchAssets() {
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("clashline-anim-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~ScratchAssets() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    // Writes <root>/<path>.json and returns the file's path.
    std::filesystem::path Write(const std::string& path, const std::string& text) const {
        const std::filesystem::path file = root_ / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    std::filesystem::path root_;
};

}  // namespace eng::test
