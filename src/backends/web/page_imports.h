#pragma once

// Every function the page module imports from the page (module "twofold"), in one place; the
// page's side is web/host/imports.js. Strings are UTF-8 as (pointer, length) in the module's
// memory. Only the WebAssembly build has these.

#include <cstdint>

#define TWOFOLD_PAGE_IMPORT(name) __attribute__((import_module("twofold"), import_name(#name)))

extern "C" {

// Preferences, in localStorage. Copies at most `capacity` bytes of the value under the key to
// `out` and returns the value's whole length, or an answer of page_interface.h (storage_answer):
// missing, or the storage cannot be read.
TWOFOLD_PAGE_IMPORT(storage_read)
int32_t twofold_storage_read(const char* key, int32_t keyLength, char* out, int32_t capacity);
// Stored, or refused (page_interface.h, storage_answer).
TWOFOLD_PAGE_IMPORT(storage_write)
int32_t twofold_storage_write(const char* key, int32_t keyLength, const char* value, int32_t valueLength);

// Audio through Web Audio: a clip of mono 16-bit samples kept under `id`, played by id on one
// channel, and the channel's mute.
TWOFOLD_PAGE_IMPORT(audio_keep)
void twofold_audio_keep(int32_t id, const int16_t* samples, int32_t count, int32_t sampleRate);
TWOFOLD_PAGE_IMPORT(audio_play) void twofold_audio_play(int32_t id, int32_t muted);
TWOFOLD_PAGE_IMPORT(audio_mute) void twofold_audio_mute(int32_t muted);

// A line for the console at a level of page_interface.h (log_level): the game's developer log, or a
// warning for the player's benefit.
TWOFOLD_PAGE_IMPORT(log) void twofold_log(int32_t level, const char* text, int32_t length);

// performance.now(): the clock of the ad network, and of the page's frame times.
TWOFOLD_PAGE_IMPORT(now_ms) double twofold_now_ms();

// navigator.vibrate, where the browser has it: a buzz of `milliseconds`, 1 to page_interface.h's
// buzz::kLongestMs.
TWOFOLD_PAGE_IMPORT(buzz) void twofold_buzz(int32_t milliseconds);
}
