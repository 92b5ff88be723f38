// BrowserCalls: the page's functions the browser build calls (js/library.js), and the bytes they
// hand over. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
// --- The profile store (IndexedDB, opened by the page before the game starts) ---
// The stored values as one block: u32 count, then per value u32 table (0 save, 1 preference),
// u32 type, u32 key length, key, u32 value length, value (all little-endian). Null when the page
// has no store (the profile lives in memory). The caller frees it with free().
std::uint8_t* clashline_store_snapshot();
// Why the store was not used as found (values moved aside, no storage at all); a malloc'd
// string, empty when it was. The caller frees it.
char* clashline_store_problem();
// Queues a write in the browser's store (and in its write-ahead note, so a tab closed before
// IndexedDB commits still has it at the next start). 0 when the store refused it.
int clashline_store_put(int table, const char* key, std::size_t keyLength, int type,
                        const char* value, std::size_t valueLength);
int clashline_store_erase(int table, const char* key, std::size_t keyLength);
int clashline_store_erase_all(int table);

// --- The frame ---
// Shows `width` × `height` opaque RGBA pixels (bytes R, G, B, A in memory) on the page's canvas.
void clashline_present(const std::uint8_t* pixels, int width, int height);
// The canvas's size on the page in CSS pixels, and the device pixels per CSS pixel.
void clashline_canvas_metrics(int* cssWidth, int* cssHeight, double* pixelRatio);
// One frame presented, having cost `ms` (steps, draw and present): the page's statistics.
void clashline_frame_done(double ms);
double clashline_now_ms();

// --- Leaving the page ---
// Opens the address (UTF-8) in a new tab; 0 when the browser refused.
int clashline_open_url(const char* url, std::size_t length);
// Asks the browser to put the text on its clipboard; 0 when it has no clipboard to write.
int clashline_copy_text(const char* text, std::size_t length);

// --- Sound (Web Audio) ---
// Hands a clip to the page once: `frames` interleaved 16-bit frames of `channels` at `rate` Hz.
void clashline_audio_clip(int clip, const std::int16_t* samples, int frames, int channels,
                          int rate);
// What source `source` should be doing: its clip (0: none), whether it plays, whether its node
// starts again at `position` seconds, its loop, playback rate and gain.
void clashline_audio_source(int source, int clip, int playing, int restart, double position,
                            int loop, float rate, float gain);
// The source is gone: its node stops.
void clashline_audio_forget(int source);
}
