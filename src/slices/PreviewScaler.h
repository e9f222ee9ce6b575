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
// take(), from the partial rows that each band found.
class LineKeepingScaler {
public:
    // Makes the result picture; throws PictureError when its memory cannot be had.
    LineKeepingScaler(QSize source, QSize target);

    // Where the picture may differ from one background colour: boxes of source pixels (they
    // may reach past the picture). Blocks that meet no box are not read and come out as the
    // background. Call before any band is made; with too many boxes every block is read.
    void setInk(QRgb background, const std::vector<QRect> &boxes);
    bool inkKnown() const { return m_inkKnown; }
    // About what share of the picture the reduction reads, with the ink known (0 to 1).
    double inkShare() const { return m_inkShare; }

private:
    struct Span { // target columns, both included
        int first = 0;
        int last = 0;
    };

public:
    // What a band of source rows [firstRow, endRow) reads: worked out on the thread that
    // reduces it. Bands must not overlap; different bands may be reduced at the same time.
    class Band {
        friend class LineKeepingScaler;
        int m_firstRow = 0;
        int m_endRow = 0;
        int m_top = 0; // the target rows whose blocks meet the band
        int m_bottom = 0;
        std::vector<std::vector<Span>> m_spans; // of each of those rows, with the ink known
    };
    Band band(int firstRow, int endRow) const;

    // With the ink known: fills with the background every pixel of the band that addRows
    // reads, and nothing else. What is drawn there next is all the reduction needs; the rest
    // of the picture is never read.
    void fillReadPixels(const Band &band, uchar *bits, qsizetype bytesPerLine) const;

    // Reduces a band of a Format_ARGB32_Premultiplied picture of the source size whose row 0
    // starts at `bits`.
    void addRows(const Band &band, const uchar *bits, qsizetype bytesPerLine);
    void addRows(const uchar *bits, qsizetype bytesPerLine, int firstRow, int endRow)
    {
        addRows(band(firstRow, endRow), bits, bytesPerLine);
    }

    // The result, once every source row has been added exactly once.
    QImage take();

private:
    // The source rows of a target row's block inside a band.
    std::pair<int, int> blockRowsWithin(int targetRow, const Band &band) const;
    const std::vector<Span> &readSpans(int targetRow, const Band &band) const;

    // A target row reduced from only the source rows of its block that one band holds.
    struct PartialRow {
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
    double m_inkShare = 1;
    QRgb m_background = 0;
    struct Cover { // the target rows and columns whose blocks meet one box of ink
        int top = 0;
        int bottom = 0;
        Span columns;
    };
    std::vector<Cover> m_ink;
    std::vector<Span> m_everything;
    std::mutex m_partialRowsLock;
    std::vector<PartialRow> m_partialRows;
};

} // namespace edgemark
