#include "slices/PreviewScaler.h"

#include "platform/Errors.h"
#include "platform/Parallel.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace edgemark {

namespace {
// Beyond this many boxes of ink, sorting them out costs more than reading the picture saves.
constexpr size_t kMostBoxes = 100000;

inline int brightness(QRgb pixel)
{
    return int(pixel & 0xff) + int((pixel >> 8) & 0xff) + int((pixel >> 16) & 0xff);
}

// Each column keeps its brightest pixel so far and a key that orders it among the other
// columns' choices: its brightness above, its row below (counted down from 65535, so that an
// earlier row ranks higher). The largest key of a block, the first on a tie, is then the
// block's first brightest pixel in row order.
inline int key(int brightness, int rowRank)
{
    return brightness << 16 | rowRank;
}

#if defined(__SSE2__)
inline __m128i brightness4(__m128i pixels)
{
    const __m128i byte = _mm_set1_epi32(0xff);
    return _mm_add_epi32(_mm_add_epi32(_mm_and_si128(pixels, byte),
                                       _mm_and_si128(_mm_srli_epi32(pixels, 8), byte)),
                         _mm_and_si128(_mm_srli_epi32(pixels, 16), byte));
}
#endif

// The first row of a block: every column takes its pixel.
void startColumns(QRgb *best, int *keys, const QRgb *row, int count)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i rank = _mm_set1_epi32(0xffff);
    for (; i + 4 <= count; i += 4) {
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(best + i), next);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(keys + i),
                         _mm_or_si128(_mm_slli_epi32(brightness4(next), 16), rank));
    }
#endif
    for (; i < count; ++i) {
        best[i] = row[i];
        keys[i] = key(brightness(row[i]), 0xffff);
    }
}

// A later row of the block, `offset` rows down: a column takes its pixel only when brighter
// than the one it kept, which comes from an earlier row.
void keepBrighter(QRgb *best, int *keys, const QRgb *row, int count, int offset)
{
    int i = 0;
#if defined(__SSE2__)
    // Every pixel that is read goes through here.
    const __m128i rank = _mm_set1_epi32(0xffff - offset);
    const auto keepFour = [&](int at, __m128i kept, __m128i next) {
        const __m128i keptKeys = _mm_loadu_si128(reinterpret_cast<const __m128i *>(keys + at));
        const __m128i nextKeys = _mm_or_si128(_mm_slli_epi32(brightness4(next), 16), rank);
        const __m128i brighter = _mm_cmpgt_epi32(nextKeys, keptKeys);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(best + at),
                         _mm_or_si128(_mm_and_si128(brighter, next), _mm_andnot_si128(brighter, kept)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(keys + at),
                         _mm_or_si128(_mm_and_si128(brighter, nextKeys),
                                      _mm_andnot_si128(brighter, keptKeys)));
    };
    const auto load = [](const QRgb *from) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
    };
    // Most rows repeat the one above, a plain background or a line crossing them: sixteen
    // pixels that do are passed over at once.
    for (; i + 16 <= count; i += 16) {
        const __m128i kept[4] = {load(best + i), load(best + i + 4), load(best + i + 8), load(best + i + 12)};
        const __m128i next[4] = {load(row + i), load(row + i + 4), load(row + i + 8), load(row + i + 12)};
        const __m128i same = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(kept[0], next[0]),
                                                         _mm_cmpeq_epi32(kept[1], next[1])),
                                           _mm_and_si128(_mm_cmpeq_epi32(kept[2], next[2]),
                                                         _mm_cmpeq_epi32(kept[3], next[3])));
        if (_mm_movemask_epi8(same) == 0xffff)
            continue;
        for (int part = 0; part < 4; ++part)
            keepFour(i + 4 * part, kept[part], next[part]);
    }
    for (; i + 4 <= count; i += 4)
        keepFour(i, load(best + i), load(row + i));
#endif
    for (; i < count; ++i) {
        const int nextKey = key(brightness(row[i]), 0xffff - offset);
        if (nextKey > keys[i]) {
            best[i] = row[i];
            keys[i] = nextKey;
        }
    }
}

// Pieces of many rows are read and written row by row; the rows this far ahead are asked for
// meanwhile, so that their short pieces do not each wait for memory in turn.
constexpr int kAhead = 4;

// Asks for the cache lines of `count` pixels.
void prefetchPixels(const QRgb *from, int count)
{
    constexpr int kLine = 64 / sizeof(QRgb);
    for (int i = 0; i < count; i += kLine)
        __builtin_prefetch(from + i);
    __builtin_prefetch(from + count - 1);
}

// Block bounds of target positions along one side: first = floor(i * s / t),
// last = ceil((i + 1) * s / t) - 1.
void blockBounds(int sourceSide, int targetSide, std::vector<int> &first, std::vector<int> &last)
{
    first.resize(size_t(targetSide));
    last.resize(size_t(targetSide));
    const qint64 s = sourceSide;
    const qint64 t = targetSide;
    for (qint64 i = 0; i < t; ++i) {
        first[size_t(i)] = int(i * s / t);
        last[size_t(i)] = int(((i + 1) * s + t - 1) / t - 1);
    }
}
} // namespace

LineKeepingScaler::LineKeepingScaler(QSize source, QSize target)
    : m_source(source), m_target(target, QImage::Format_ARGB32_Premultiplied)
{
    if (m_target.isNull())
        throw PictureError(QStringLiteral("Not enough memory for a picture of %1x%2")
                               .arg(target.width()).arg(target.height()),
                           QStringLiteral("Out of memory"));
    m_targetBits = m_target.bits();
    m_targetBytesPerLine = m_target.bytesPerLine();
    blockBounds(source.width(), target.width(), m_firstColumn, m_lastColumn);
    blockBounds(source.height(), target.height(), m_firstRow, m_lastRow);
    m_everything = {{0, target.width() - 1}};
}

void LineKeepingScaler::setInk(QRgb background, const std::vector<QRect> &boxes)
{
    m_inkKnown = false;
    m_ink.clear();
    if (boxes.size() > kMostBoxes)
        return;
    const auto firstMeeting = [](const std::vector<int> &lasts, int from) {
        return int(std::lower_bound(lasts.begin(), lasts.end(), from) - lasts.begin());
    };
    const auto lastMeeting = [](const std::vector<int> &firsts, int to) {
        return int(std::upper_bound(firsts.begin(), firsts.end(), to) - firsts.begin()) - 1;
    };
    m_ink.reserve(boxes.size());
    double area = 0; // overlaps counted twice
    for (const QRect &box : boxes) {
        const int top = std::max(box.top(), 0);
        const int bottom = std::min(box.bottom(), m_source.height() - 1);
        const int left = std::max(box.left(), 0);
        const int right = std::min(box.right(), m_source.width() - 1);
        if (top > bottom || left > right)
            continue;
        const Cover cover{firstMeeting(m_lastRow, top), lastMeeting(m_firstRow, bottom),
                          {firstMeeting(m_lastColumn, left), lastMeeting(m_firstColumn, right)}};
        area += double(cover.bottom - cover.top + 1) * (cover.columns.last - cover.columns.first + 1);
        m_ink.push_back(cover);
    }
    m_inkShare = std::min(1.0, area / (double(m_target.width()) * m_target.height()));
    m_background = background;
    m_inkKnown = true;
}

LineKeepingScaler::Band LineKeepingScaler::band(int firstRow, int endRow) const
{
    Band band;
    band.m_firstRow = std::max(firstRow, 0);
    band.m_endRow = std::max(band.m_firstRow, std::min(endRow, m_source.height()));
    if (band.m_firstRow == band.m_endRow)
        return band;
    band.m_top = int(std::lower_bound(m_lastRow.begin(), m_lastRow.end(), band.m_firstRow) - m_lastRow.begin());
    band.m_bottom = int(std::upper_bound(m_firstRow.begin(), m_firstRow.end(), band.m_endRow - 1)
                        - m_firstRow.begin());
    if (!m_inkKnown)
        return band;
    band.m_spans.resize(size_t(band.m_bottom - band.m_top));
    for (const Cover &cover : m_ink) {
        for (int y = std::max(cover.top, band.m_top); y <= std::min(cover.bottom, band.m_bottom - 1); ++y)
            band.m_spans[size_t(y - band.m_top)].push_back(cover.columns);
    }
    for (std::vector<Span> &spans : band.m_spans) {
        std::sort(spans.begin(), spans.end(), [](Span a, Span b) { return a.first < b.first; });
        size_t kept = 0;
        for (const Span &span : spans) {
            if (kept > 0 && span.first <= spans[kept - 1].last + 1)
                spans[kept - 1].last = std::max(spans[kept - 1].last, span.last);
            else
                spans[kept++] = span;
        }
        spans.resize(kept);
    }
    return band;
}

std::pair<int, int> LineKeepingScaler::blockRowsWithin(int targetRow, const Band &band) const
{
    return {std::max(m_firstRow[size_t(targetRow)], band.m_firstRow),
            std::min(m_lastRow[size_t(targetRow)], band.m_endRow - 1)};
}

const std::vector<LineKeepingScaler::Span> &LineKeepingScaler::readSpans(int targetRow, const Band &band) const
{
    return m_inkKnown ? band.m_spans[size_t(targetRow - band.m_top)] : m_everything;
}

void LineKeepingScaler::fillReadPixels(const Band &band, uchar *bits, qsizetype bytesPerLine) const
{
    for (int y = band.m_top; y < band.m_bottom; ++y) {
        const auto [from, to] = blockRowsWithin(y, band);
        const std::vector<Span> &spans = readSpans(y, band);
        for (int sy = from; sy <= to; ++sy) {
            const int ahead = std::min(sy + kAhead, band.m_endRow - 1);
            for (const Span &span : spans) {
                const int left = m_firstColumn[size_t(span.first)];
                const int count = m_lastColumn[size_t(span.last)] - left + 1;
                prefetchPixels(reinterpret_cast<const QRgb *>(bits + ahead * bytesPerLine) + left, count);
                std::fill_n(reinterpret_cast<QRgb *>(bits + sy * bytesPerLine) + left, count, m_background);
            }
        }
    }
}

void LineKeepingScaler::addRows(const Band &band, const uchar *bits, qsizetype bytesPerLine)
{
    const auto row = [&](int y) { return reinterpret_cast<const QRgb *>(bits + y * bytesPerLine); };
    const int width = m_target.width();
    // The brightest pixel of each column so far, and its key.
    std::vector<QRgb> column(static_cast<size_t>(m_source.width()));
    std::vector<int> keys(static_cast<size_t>(m_source.width()));
    for (int y = band.m_top; y < band.m_bottom; ++y) {
        const auto [from, to] = blockRowsWithin(y, band);
        const bool whole = from == m_firstRow[size_t(y)] && to == m_lastRow[size_t(y)];
        PartialRow partial;
        QRgb *out = nullptr;
        if (whole) {
            out = reinterpret_cast<QRgb *>(m_targetBits + y * m_targetBytesPerLine);
        } else {
            partial.targetRow = y;
            partial.firstSourceRow = from;
            partial.pixels.resize(size_t(width));
            out = partial.pixels.data();
        }
        const std::vector<Span> &spans = readSpans(y, band);
        // Row by row, each row's pieces left to right, the rows a few ahead asked for.
        for (int sy = from; sy <= to; ++sy) {
            const int ahead = std::min(sy + kAhead, band.m_endRow - 1);
            for (const Span &span : spans) {
                const int left = m_firstColumn[size_t(span.first)];
                const int count = m_lastColumn[size_t(span.last)] - left + 1;
                prefetchPixels(row(ahead) + left, count);
                if (sy == from)
                    startColumns(column.data() + left, keys.data() + left, row(sy) + left, count);
                else
                    keepBrighter(column.data() + left, keys.data() + left, row(sy) + left, count, sy - from);
            }
        }
        int x = 0;
        for (const Span &span : spans) {
            std::fill(out + x, out + span.first, m_background);
            for (x = span.first; x <= span.last; ++x) {
                const int last = m_lastColumn[size_t(x)];
                int chosen = m_firstColumn[size_t(x)];
                for (int sx = chosen + 1; sx <= last; ++sx) {
                    if (keys[size_t(sx)] > keys[size_t(chosen)])
                        chosen = sx;
                }
                out[x] = column[size_t(chosen)];
            }
        }
        std::fill(out + x, out + width, m_background);
        if (!whole) {
            const std::lock_guard<std::mutex> guard(m_partialRowsLock);
            m_partialRows.push_back(std::move(partial));
        }
    }
}

QImage LineKeepingScaler::take()
{
    // Each straddling pixel takes the brightest of its partial rows, the upper one on a tie:
    // within a partial row the first pixel in row order already won, and every source row of
    // an upper one comes before those of a lower one.
    std::sort(m_partialRows.begin(), m_partialRows.end(),
              [](const PartialRow &a, const PartialRow &b) {
                  return a.targetRow != b.targetRow ? a.targetRow < b.targetRow
                                                    : a.firstSourceRow < b.firstSourceRow;
              });
    for (size_t i = 0; i < m_partialRows.size();) {
        const int y = m_partialRows[i].targetRow;
        auto *out = reinterpret_cast<QRgb *>(m_targetBits + y * m_targetBytesPerLine);
        std::memcpy(out, m_partialRows[i].pixels.data(), size_t(m_target.width()) * sizeof(QRgb));
        for (++i; i < m_partialRows.size() && m_partialRows[i].targetRow == y; ++i) {
            const QRgb *lower = m_partialRows[i].pixels.data();
            for (int x = 0; x < m_target.width(); ++x) {
                if (brightness(lower[x]) > brightness(out[x]))
                    out[x] = lower[x];
            }
        }
    }
    m_partialRows.clear();
    return std::move(m_target);
}

QImage scaleKeepingLines(const QImage &picture, int width, int height)
{
    QImage source = picture;
    if (source.format() != QImage::Format_ARGB32_Premultiplied)
        source = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    LineKeepingScaler scaler(source.size(), QSize(width, height));
    // Bands of at least 64 rows, one for each thread at most.
    const int bands = std::clamp(source.height() / 64, 1, parallelThreads());
    const uchar *bits = source.constBits();
    runInParallel(bands, [&](int band) {
        const qint64 rows = source.height();
        scaler.addRows(bits, source.bytesPerLine(), int(rows * band / bands),
                       int(rows * (band + 1) / bands));
    });
    return scaler.take();
}

} // namespace edgemark
