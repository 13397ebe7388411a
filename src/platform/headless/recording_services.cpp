/*
 * Appends each log line and each sound to a list, then calls the callback if one is set.
 */
#include "platform/headless/recording_services.h"

namespace twofold {

void RecordingLog::Line(std::string_view line) {
  lines.emplace_back(line);
  if (onLine) onLine(line);
}

void RecordingAudio::Play(const AudioClip& clip, bool muted) {
  plays.push_back({clip.name, muted});
  if (onPlay) onPlay(plays.back());
}

}  // namespace twofold
