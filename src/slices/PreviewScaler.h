#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QSize>

#include <mutex>
#include <utility>
#include <vector>

namespace edgemark {

// Reduces a picture without losing its thin lines and without smoothing: every pixel of the
// result is the brightest pixel (largest R + G + B of the stored, premultiplied values; on a
// tie the first in row order) of the block of source pixels it covers, columns
// floor(x * sw / w) to ceil((x + 1) * sw / w) - 1 and rows alike. Blocks of neighbouring
// pixels share a row or column where the sides do not divide. Only colours of the source
// appear. Meant for reduction; the result is exactly width × height (both at least 1).
QImage scaleKeepingLines(const QImage &picture, int width, int height);

// The same reduction fed in bands of source rows, each band reduced right after it is drawn,
// possibly on several threads at once. A pixel whose block straddles bands is finished in
// take(), from the parts of it that each band found.
class LineKeepingScaler {
public:
    // Makes the result picture; throws PictureError when its memory cannot be had.
    LineKeepingScaler(QSize source, QSize target);

    // Where the picture may differ from one background colour: boxes of source pixels (they
    // may reach past the picture). Blocks that meet no box are not read and come out as the
    // background. Call before addRows; with too many boxes every block is read.
    void setInk(QRgb background, const std::vector<QRect> &boxes);
    bool inkKnown() const { return m_inkKnown; }
    // With the ink known: fills with the background every pixel of source rows
    // [firstRow, endRow) that addRows will read, and nothing else. What is drawn there next
    // is all the reduction needs; the rest of the picture is never read.
    void fillReadPixels(uchar *bits, qsizetype bytesPerLine, int firstRow, int endRow) const;

    // Reduces source rows [firstRow, endRow) of a Format_ARGB32_Premultiplied picture of the
    // source size whose row 0 starts at `bits`. Bands given to calls must not overlap; calls
    // with different bands may run at the same time.
    void addRows(const uchar *bits, qsizetype bytesPerLine, int firstRow, int endRow);

    // The result, once every source row has been added exactly once.
    QImage take();

private:
    struct Span { // target columns, both included
        int first = 0;
        int last = 0;
    };
    // The target rows whose blocks meet source rows [firstRow, endRow), and for one of them
    // the source rows of its block inside the band.
    std::pair<int, int> targetRowsMeeting(int firstRow, int endRow) const;
    std::pair<int, int> blockRowsWithin(int targetRow, int firstRow, int endRow) const;
    const std::vector<Span> &readSpans(int targetRow) const;

    struct Part {
        int targetRow = 0;
        int firstSourceRow = 0;
        std::vector<QRgb> pixels;
    };

    QSize m_source;
    QImage m_target;
    uchar *m_targetBits = nullptr;
    qsizetype m_targetBytesPerLine = 0;
    std::vector<int> m_firstColumn; // block columns of each target column
    std::vector<int> m_lastColumn;
    std::vector<int> m_firstRow; // block rows of each target row
    std::vector<int> m_lastRow;
    bool m_inkKnown = false;
    QRgb m_background = 0;
    std::vector<std::vector<Span>> m_ink; // of each target row, in order, apart
    std::vector<Span> m_everything;
    std::mutex m_partsLock;
    std::vector<Part> m_parts;
};

} // namespace edgemark
