#pragma once
// Rows of a large piece of memory work shared among the renderer's worker threads.
//
// forEachRowBand calls f(rowBegin, rowEnd) over bands that together cover [begin, end) once, on
// the calling thread and the workers, and returns when every band is done. The bands run at the
// same time, so f must give the same result whatever the split: each row's work depends on that
// row alone. One band a thread, and a range of the same length is split the same way onto the
// same threads each time, so work that follows other work on the same rows finds its memory in
// that thread's caches. Below kRowBandMinBytes of work it is one call on the calling thread, and
// a forked child always works alone.
//
//     bw::forEachRowBand(0, h, bytes, [&](int y0, int y1) { copyRows(y0, y1); });
#include <cstddef>
#include <functional>

namespace bw {

/// Work below this many bytes stays on the calling thread: waking the workers costs more.
constexpr size_t kRowBandMinBytes = 512 * 1024;

/// Runs f over [begin, end) in bands; `bytes` is about how much memory the whole job touches. A
/// lambda holding more than two pointers allocates when it is made into f: hold one to a struct.
void forEachRowBand(int begin, int end, size_t bytes, const std::function<void(int, int)>& f);

/// Starts the workers now, so a later forEachRowBand allocates nothing.
void prepareRowBands();

}  // namespace bw
