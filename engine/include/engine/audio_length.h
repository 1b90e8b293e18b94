#pragma once
// Length of a sound file in seconds, read from its headers without decoding it.
//
// The recorder back end of the audio engine needs to know when an effect ends by itself, and no
// decoding library is linked into the engine. The format is recognised by content, not by name:
// - WAV: the "fmt " chunk's byte rate and the "data" chunk's size (clamped to what the file holds);
// - Ogg Vorbis: the last granule position of the stream divided by its sample rate;
// - MP3 (MPEG 1, 2 and 2.5 layer III): the frame count of a Xing/Info frame when it gives one,
//   otherwise the sum of every frame's samples; leading ID3v2 tags and stray bytes are skipped.
//
//     double seconds = bw::audioFileLength("/assets/Tap Button.mp3");  // < 0: unknown
#include <string>

namespace bw {

/// Length in seconds of the sound file at `fullPath`. Negative when the file is missing,
/// unreadable, or not WAV, Ogg Vorbis or MP3.
double audioFileLength(const std::string& fullPath);

}  // namespace bw
