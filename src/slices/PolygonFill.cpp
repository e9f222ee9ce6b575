#include "slices/PolygonFill.h"

#include "platform/Parallel.h"

#include <QPainter>
#include <QRegion>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace edgemark {

namespace {
// Below these, helper threads cost more than they save.
constexpr qsizetype kHelperPoints = 4096;
constexpr int kRowsPerHelper = 64;

// Qt's scan converter works in two fixed-point formats: vertices rounded to 1/64 pixel, and
// edge crossings and steps per row in 1/65536 pixel (16.16).
constexpr qint64 kOne = 65536;
constexpr qint64 kHalf = kOne / 2;

QPoint toSixtyFourths(const QPointF &p)
{
    return QPoint(qRound(p.x() * 64), qRound(p.y() * 64));
}

// An edge as crossings of pixel rows: x (16.16, half a pixel added, so that its whole part is
// the first column at or right of the crossing) in row `top`, moving by `step` a row.
struct Edge {
    qint64 x;
    qint64 step;
    int top;
    int bottom; // the last row
};

// Turns the edges of an outline into crossings of the rows first .. end - 1, with Qt's
// rounding: a row is crossed where the centre of the row lies in (upper end, lower end] of
// the edge; the first crossing is computed from the upper end and the rest by adding the
// step. Qt starts every edge at the picture's top row at the latest, so that is done here
// too, whatever rows are asked for: the crossings do not depend on them.
class EdgeList {
public:
    EdgeList(int width, int height, int first, int end)
        : m_right(qint64(width) * kOne), m_lastRow(height - 1), m_first(first), m_end(end)
    {
    }

    void add(QPoint a, QPoint b)
    {
        if (a.y() > b.y())
            std::swap(a, b);
        int top = std::max(0, (a.y() + 32) >> 6);
        int bottom = std::min(m_lastRow, (b.y() - 32) >> 6);
        if (top > bottom)
            return;
        const qint64 start = kHalf + qint64(a.x()) * 1024;
        if (a.x() == b.x()) {
            keep({std::clamp(start, qint64(0), m_right), 0, top, bottom});
            return;
        }
        const double slope = double(b.x() - a.x()) / double(b.y() - a.y());
        const qint64 step = qint64(slope * double(kOne));
        qint64 x = start + ((step * (qint64(top) * kOne + kHalf - qint64(a.y()) * 1024)) >> 16);
        if (clip(0, x, top, bottom, step) || clip(m_right, x, top, bottom, step))
            return;
        keep({x, step, top, bottom});
    }

    std::vector<Edge> &edges() { return m_edges; }

private:
    // What lies beyond the picture's left or right border crosses the rows on the border
    // itself, as Qt has it: the edge is cut where its rows leave the picture, the cut row
    // found by a division in doubles. True when nothing of the edge is left.
    bool clip(qint64 border, qint64 &x, int &top, int &bottom, qint64 step)
    {
        const bool right = border == m_right;
        const auto onBorder = [&](int from, int to) { keep({border, 0, from, to}); };
        if (x == border) {
            if ((step > 0) != right)
                return false; // runs inside from here
            onBorder(top, bottom);
            return true;
        }
        const qint64 last = x + step * (bottom - top);
        if (last == border) {
            if ((step < 0) != right)
                return false;
            onBorder(top, bottom);
            return true;
        }
        const bool startsOutside = (x < border) != right;
        if ((last < border) == (x < border)) {
            if (startsOutside)
                onBorder(top, bottom);
            return startsOutside;
        }
        const auto rows = qint64(double(border - x) / (double(step) * (1.0 / double(kOne))));
        if (startsOutside) {
            const int outside = int((rows + 1) >> 16);
            const int middle = top + outside;
            onBorder(top, middle);
            if (middle == bottom)
                return true;
            x += step * (outside + 1);
            top = middle + 1;
        } else {
            const int middle = top + int(rows >> 16);
            if (middle != bottom) {
                onBorder(middle + 1, bottom);
                bottom = middle;
            }
        }
        return false;
    }

    // Keeps the rows asked for.
    void keep(Edge edge)
    {
        if (edge.bottom < m_first || edge.top >= m_end)
            return;
        if (edge.top < m_first) {
            edge.x += edge.step * (m_first - edge.top);
            edge.top = m_first;
        }
        edge.bottom = std::min(edge.bottom, m_end - 1);
        m_edges.push_back(edge);
    }

    qint64 m_right;
    int m_lastRow;
    int m_first;
    int m_end;
    std::vector<Edge> m_edges;
};

// The picture's memory, taken once: asking a QImage for it from several threads at once
// is not safe.
struct Target {
    uchar *bits;
    qsizetype bytesPerLine;
    int width;
    int height;
    QRgb colour;
};

// Fills rows first .. end - 1 of a picture, polygon by polygon.
class RowFiller {
public:
    RowFiller(const Target &target, int first, int end)
        : m_bits(target.bits), m_bytesPerLine(target.bytesPerLine), m_width(target.width),
          m_height(target.height), m_colour(target.colour), m_first(first), m_end(end)
    {
    }

    // One polygon of any number of points, closed as Qt closes it: back to the first point
    // unless the last one is (nearly) the same.
    void fill(const QPointF *points, qsizetype count)
    {
        if (count <= 0)
            return;
        const bool close = points[count - 1] != points[0];
        if (count + (close ? 1 : 0) < 3)
            return;
        EdgeList list(m_width, m_height, m_first, m_end);
        QPoint previous = toSixtyFourths(points[0]);
        for (qsizetype i = 1; i < count; ++i) {
            const QPoint next = toSixtyFourths(points[i]);
            list.add(previous, next);
            previous = next;
        }
        if (close)
            list.add(previous, toSixtyFourths(points[0]));
        scan(list.edges());
    }

private:
    // Goes down the rows with the edges that cross each; every row costs its crossings (and
    // the pixels between them).
    void scan(std::vector<Edge> &edges)
    {
        if (edges.empty())
            return;
        // The edges in the order of their first rows, over the rows they cross.
        int first = m_end;
        int end = m_first;
        for (const Edge &edge : edges) {
            first = std::min(first, edge.top);
            end = std::max(end, edge.bottom + 1);
        }
        const int rows = end - first;
        std::vector<qsizetype> startAt(size_t(rows) + 1, 0);
        for (const Edge &edge : edges)
            ++startAt[size_t(edge.top - first) + 1];
        for (int row = 0; row < rows; ++row)
            startAt[size_t(row) + 1] += startAt[size_t(row)];
        std::vector<Edge> byTop(edges.size());
        {
            std::vector<qsizetype> next(startAt.begin(), startAt.end() - 1);
            for (const Edge &edge : edges)
                byTop[size_t(next[size_t(edge.top - first)]++)] = edge;
        }
        edges.clear();
        edges.shrink_to_fit();

        std::vector<Edge> active;
        std::vector<int> columns;
        for (int row = 0; row < rows; ++row) {
            for (qsizetype i = startAt[size_t(row)]; i < startAt[size_t(row) + 1]; ++i)
                active.push_back(byTop[size_t(i)]);
            if (active.empty())
                continue;
            const int y = first + row;
            columns.clear();
            for (size_t i = 0; i < active.size();) {
                Edge &edge = active[i];
                // Qt's clipping keeps crossings within 0 .. width; this only guards memory.
                columns.push_back(int(std::clamp<qint64>(edge.x >> 16, 0, m_width)));
                if (edge.bottom == y) {
                    edge = active.back();
                    active.pop_back();
                } else {
                    edge.x += edge.step;
                    ++i;
                }
            }
            fillRow(y, columns);
        }
    }

    // Odd-even: the pixels from each crossing to the next are filled, from the first to the
    // second, the third to the fourth, and so on (crossings in the same column cancel).
    void fillRow(int y, std::vector<int> &columns)
    {
        if (columns.size() < 2)
            return;
        auto *line = reinterpret_cast<QRgb *>(m_bits + qsizetype(y) * m_bytesPerLine);
        const auto [low, high] = std::minmax_element(columns.begin(), columns.end());
        const int from = *low;
        const int to = *high;
        // Many crossings close together: mark them and sweep, rather than sort them.
        if (std::int64_t(to - from) <= 8 * std::int64_t(columns.size())) {
            if (m_flips.empty())
                m_flips.assign(size_t(m_width) + 1, 0);
            for (const int column : columns)
                m_flips[size_t(column)] ^= 1;
            bool inside = false;
            int runStart = from;
            for (int column = from; column <= to; ++column) {
                if (!m_flips[size_t(column)])
                    continue;
                m_flips[size_t(column)] = 0;
                if (inside)
                    std::fill(line + runStart, line + column, m_colour);
                inside = !inside;
                runStart = column;
            }
            return;
        }
        std::sort(columns.begin(), columns.end());
        for (size_t i = 0; i + 1 < columns.size(); i += 2)
            std::fill(line + columns[i], line + columns[i + 1], m_colour);
    }

    uchar *m_bits;
    qsizetype m_bytesPerLine;
    int m_width;
    int m_height;
    QRgb m_colour;
    int m_first;
    int m_end;
    std::vector<unsigned char> m_flips; // per column: crossed an odd number of times; kept clear
};

// Four or five points whose x and y take two values each at most: Qt's test for a rectangle
// it fills as one is narrower, and every polygon it passes lies within this.
bool mayBeRectangle(const QList<QPointF> &vertices)
{
    if (vertices.size() != 4 && vertices.size() != 5)
        return false;
    const auto twoValues = [&](auto coordinate) {
        const double first = coordinate(vertices.at(0));
        double other = first;
        for (const QPointF &point : vertices) {
            const double value = coordinate(point);
            if (value == first)
                continue;
            if (other != first && value != other)
                return false;
            other = value;
        }
        return true;
    };
    return twoValues([](const QPointF &p) { return p.x(); })
        && twoValues([](const QPointF &p) { return p.y(); });
}

bool isNear(double value)
{
    return std::abs(value) <= kOwnFillReach; // false for NaN too
}
} // namespace

bool fillPolygonOddEven(QImage &picture, const QList<QPointF> &vertices, QRgb colour,
                        int firstRow, int endRow, bool helpers)
{
    if (picture.format() != QImage::Format_ARGB32_Premultiplied || qAlpha(colour) != 255
        || mayBeRectangle(vertices))
        return false;
    for (const QPointF &point : vertices) {
        if (!isNear(point.x()) || !isNear(point.y()))
            return false;
    }
    firstRow = std::max(firstRow, 0);
    endRow = std::min(endRow, picture.height());
    if (firstRow >= endRow || vertices.size() < 2 || picture.width() <= 0)
        return true;
    // Bands of rows filled at the same time: every row comes out the same whoever fills it.
    const qsizetype count = vertices.size();
    const int rows = endRow - firstRow;
    const int bands = helpers && count >= kHelperPoints
        ? std::clamp(rows / kRowsPerHelper, 1, parallelThreads())
        : 1;
    const Target target{picture.bits(), picture.bytesPerLine(), picture.width(), picture.height(),
                        colour};
    const auto fillBand = [&](int band) {
        const int first = firstRow + int(qint64(rows) * band / bands);
        const int end = firstRow + int(qint64(rows) * (band + 1) / bands);
        RowFiller filler(target, first, end);
        filler.fill(vertices.constData(), count);
    };
    if (bands == 1)
        fillBand(0);
    else
        runInParallel(bands, fillBand);
    return true;
}

bool fillPolygonDirect(QPainter &painter, const QList<QPointF> &vertices, const QColor &colour,
                       int minPoints)
{
    if (vertices.size() < minPoints || !painter.isActive() || colour.alpha() != 255)
        return false;
    QPaintDevice *device = painter.device();
    if (!device || device->devType() != QInternal::Image)
        return false;
    auto *picture = static_cast<QImage *>(device);
    if (picture->format() != QImage::Format_ARGB32_Premultiplied || !picture->isDetached()
        || !painter.deviceTransform().isIdentity()
        || painter.testRenderHint(QPainter::Antialiasing)
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver
        || painter.opacity() != 1.0)
        return false;
    int firstRow = 0;
    int endRow = picture->height();
    const bool clipped = painter.hasClipping();
    if (clipped) {
        const QRegion clip = painter.clipRegion();
        if (clip.rectCount() != 1)
            return false;
        const QRect rows = clip.boundingRect();
        if (rows.left() > 0 || rows.right() < picture->width() - 1)
            return false;
        firstRow = std::max(firstRow, rows.top());
        endRow = std::min(endRow, rows.bottom() + 1);
    }
    // Inside a stripe of a picture drawn in stripes the helpers are busy already.
    return fillPolygonOddEven(*picture, vertices, colour.rgba(), firstRow, endRow, !clipped);
}

} // namespace edgemark
