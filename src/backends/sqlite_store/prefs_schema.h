#pragma once

namespace twofold {

// The lasting format of the store: one row per key. Other programs and older builds may have
// written any SQLite value under a key, so readers check the type of what they get.
inline constexpr char kCreateTable[] = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER)";
inline constexpr char kProbeLayout[] = "SELECT key, value FROM prefs LIMIT 0";
inline constexpr char kHasTable[] = "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'";

}  // namespace twofold
