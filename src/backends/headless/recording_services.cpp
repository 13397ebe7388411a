/*
 * Offers each log line or play first to the record, while recording is on, then to the listener,
 * if set.
 */
#include "backends/headless/recording_services.h"

namespace twofold {

void RecordingLog::Line(std::string_view line) {
  if (recording) lines.emplace_back(line);
  if (onLine) onLine(line);
}

void RecordingAudio::Play(const AudioClip& clip, bool muted) {
  const struct Play play { clip.name, muted };
  if (recording) plays.push_back(play);
  if (onPlay) onPlay(play);
}

}  // namespace twofold
