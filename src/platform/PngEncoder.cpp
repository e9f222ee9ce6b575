#include "platform/PngEncoder.h"

#include "platform/Errors.h"
#include "platform/Parallel.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <new>
#include <vector>

namespace edgemark {

namespace {
// Raw bytes per band: enough that a band's own start and flush cost nothing, few enough that
// all cores share a 4K picture.
constexpr qsizetype kBandBytes = 1024 * 1024;
constexpr qsizetype kIdatBytes = 1024 * 1024;
constexpr int kSubFilter = 1;

void putU32(QByteArray &out, quint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

quint32 crcOf(quint32 crc, const char *data, qsizetype size)
{
    while (size > 0) {
        const uInt piece = uInt(std::min<qsizetype>(size, INT_MAX));
        crc = quint32(crc32(crc, reinterpret_cast<const Bytef *>(data), piece));
        data += piece;
        size -= piece;
    }
    return crc;
}

void putChunk(QByteArray &out, const char *type, const QByteArray &data)
{
    putU32(out, quint32(data.size()));
    out.append(type, 4);
    out.append(data);
    putU32(out, crcOf(crcOf(0, type, 4), data.constData(), data.size()));
}

// Writes one zlib stream, of a length known in advance, as IDAT chunks.
class IdatWriter {
public:
    IdatWriter(QByteArray &out, qsizetype total) : m_out(out), m_total(total) {}

    void write(const char *data, qsizetype size)
    {
        while (size > 0) {
            if (m_left == 0) {
                m_left = std::min(m_total, kIdatBytes);
                putU32(m_out, quint32(m_left));
                m_out.append("IDAT", 4);
                m_crc = crcOf(0, "IDAT", 4);
            }
            const qsizetype piece = std::min(size, m_left);
            m_out.append(data, piece);
            m_crc = crcOf(m_crc, data, piece);
            m_left -= piece;
            m_total -= piece;
            data += piece;
            size -= piece;
            if (m_left == 0)
                putU32(m_out, m_crc);
        }
    }

private:
    QByteArray &m_out;
    qsizetype m_total;
    qsizetype m_left = 0;
    quint32 m_crc = 0;
};

// Premultiplied pixels that are opaque or clear need no arithmetic to become RGBA: an opaque
// pixel keeps its colour, a clear one becomes 0. False at the first other pixel.
bool opaqueOrClearToRgba(const QRgb *from, uchar *to, int width)
{
    for (int x = 0; x < width; ++x, to += 4) {
        const QRgb pixel = from[x];
        const uint alpha = qAlpha(pixel);
        if (alpha == 0) {
            to[0] = to[1] = to[2] = to[3] = 0;
        } else if (alpha == 255) {
            to[0] = uchar(qRed(pixel));
            to[1] = uchar(qGreen(pixel));
            to[2] = uchar(qBlue(pixel));
            to[3] = 255;
        } else {
            return false;
        }
    }
    return true;
}

// The picture's rows as RGBA bytes, one at a time.
class RowReader {
public:
    explicit RowReader(const QImage &picture)
        : m_picture(picture), m_rgba(size_t(picture.width()) * 4)
    {
    }

    const uchar *row(int y)
    {
        const uchar *line = m_picture.constScanLine(y);
        const int width = m_picture.width();
        if (m_picture.format() == QImage::Format_ARGB32_Premultiplied
            && opaqueOrClearToRgba(reinterpret_cast<const QRgb *>(line), m_rgba.data(), width))
            return m_rgba.data();
        // Partly transparent pixels, or another format: Qt's own conversion, the one its PNG
        // writer makes, so the pixels come out exactly as Qt would write them.
        m_converted = m_picture.copy(0, y, width, 1).convertToFormat(QImage::Format_RGBA8888);
        if (m_converted.isNull())
            throw std::bad_alloc();
        return m_converted.constScanLine(0);
    }

private:
    const QImage &m_picture;
    std::vector<uchar> m_rgba;
    QImage m_converted;
};

// A run of rows, filtered and deflated on its own. Every band but the last ends on a byte
// boundary with a full flush, so the bands joined in order are one deflate stream.
struct Band {
    int firstRow = 0;
    int rowCount = 0;
    QByteArray deflated;
    uLong adler = 1; // of the filtered bytes
    qsizetype filteredSize = 0;
};

class Deflater {
public:
    Deflater()
    {
        // Level 1 with run-length matching: after the Sub filter a run of equal pixels is a
        // run of zero bytes, and nearly all of an outline picture is such runs.
        if (deflateInit2(&m_stream, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_RLE) != Z_OK)
            throw std::bad_alloc();
    }
    ~Deflater() { deflateEnd(&m_stream); }
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;

    void deflateInto(QByteArray &out, const uchar *data, qsizetype size, int flush)
    {
        m_stream.next_in = const_cast<Bytef *>(data);
        m_stream.avail_in = uInt(size);
        do {
            m_stream.next_out = m_buffer;
            m_stream.avail_out = sizeof m_buffer;
            if (deflate(&m_stream, flush) == Z_STREAM_ERROR)
                throw std::bad_alloc();
            out.append(reinterpret_cast<const char *>(m_buffer), qsizetype(sizeof m_buffer - m_stream.avail_out));
        } while (m_stream.avail_out == 0);
    }

private:
    z_stream m_stream{};
    Bytef m_buffer[64 * 1024];
};

void encodeBand(const QImage &picture, Band &band, bool last)
{
    const qsizetype rowBytes = qsizetype(picture.width()) * 4;
    std::vector<uchar> filtered(size_t(rowBytes) + 1);
    filtered[0] = kSubFilter;
    RowReader reader(picture);
    auto deflater = std::make_unique<Deflater>();
    uLong adler = adler32(0L, Z_NULL, 0);
    for (int y = band.firstRow; y < band.firstRow + band.rowCount; ++y) {
        const uchar *rgba = reader.row(y);
        uchar *to = filtered.data() + 1;
        for (qsizetype i = 0; i < std::min<qsizetype>(4, rowBytes); ++i)
            to[i] = rgba[i];
        for (qsizetype i = 4; i < rowBytes; ++i)
            to[i] = uchar(rgba[i] - rgba[i - 4]);
        adler = adler32(adler, filtered.data(), uInt(filtered.size()));
        deflater->deflateInto(band.deflated, filtered.data(), qsizetype(filtered.size()), Z_NO_FLUSH);
    }
    deflater->deflateInto(band.deflated, nullptr, 0, last ? Z_FINISH : Z_FULL_FLUSH);
    band.adler = adler;
    band.filteredSize = qsizetype(band.rowCount) * qsizetype(filtered.size());
}

QByteArray encode(const QImage &picture, int bandRows)
{
    if (picture.isNull())
        throw PictureError(QStringLiteral("No picture to encode"), QStringLiteral("Null picture"));
    try {
        std::vector<Band> bands;
        for (int row = 0; row < picture.height(); row += bandRows) {
            Band band;
            band.firstRow = row;
            band.rowCount = std::min(bandRows, picture.height() - row);
            bands.push_back(std::move(band));
        }
        runInParallel(int(bands.size()), [&](int i) {
            encodeBand(picture, bands[size_t(i)], size_t(i) + 1 == bands.size());
        });

        qsizetype streamSize = 2 + 4;
        uLong adler = adler32(0L, Z_NULL, 0);
        for (const Band &band : bands) {
            streamSize += band.deflated.size();
            adler = adler32_combine(adler, band.adler, z_off_t(band.filteredSize));
        }

        QByteArray png;
        png.reserve(8 + 25 + 21 + streamSize + (streamSize / kIdatBytes + 1) * 12 + 12);
        png.append("\x89PNG\r\n\x1a\n", 8);

        QByteArray header;
        putU32(header, quint32(picture.width()));
        putU32(header, quint32(picture.height()));
        header.append("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no interlace
        putChunk(png, "IHDR", header);

        // Qt writes the resolution whenever the picture has one.
        if (picture.dotsPerMeterX() > 0 || picture.dotsPerMeterY() > 0) {
            QByteArray resolution;
            putU32(resolution, quint32(std::max(0, picture.dotsPerMeterX())));
            putU32(resolution, quint32(std::max(0, picture.dotsPerMeterY())));
            resolution.append('\x01'); // per metre
            putChunk(png, "pHYs", resolution);
        }

        IdatWriter idat(png, streamSize);
        idat.write("\x78\x01", 2); // deflate, 32 KiB window
        for (const Band &band : bands)
            idat.write(band.deflated.constData(), band.deflated.size());
        QByteArray trailer;
        putU32(trailer, quint32(adler));
        idat.write(trailer.constData(), trailer.size());

        putChunk(png, "IEND", QByteArray());
        return png;
    } catch (const std::bad_alloc &) {
        throw PictureError(QStringLiteral("Not enough memory to encode a picture of %1x%2")
                               .arg(picture.width())
                               .arg(picture.height()),
                           QStringLiteral("Out of memory"));
    }
}
} // namespace

QByteArray encodePng(const QImage &picture)
{
    const qsizetype rowBytes = std::max<qsizetype>(1, qsizetype(picture.width()) * 4);
    return encode(picture, int(std::max<qsizetype>(1, kBandBytes / rowBytes)));
}

QByteArray encodePng(const QImage &picture, int bandRows)
{
    return encode(picture, std::max(1, bandRows));
}

} // namespace edgemark
