/*
 * Decodes a RIFF WAVE byte array into a PcmClip. It walks the chunks after the 12-byte header,
 * takes sample layout from the first "fmt " chunk, and stops at the first "data" chunk. Any
 * structural problem raises AppError through refuse, with a reason.
 */
#include "shell/wav_decoder.h"

#include "core/app_error.h"

#include <QtEndian>

namespace {

// The standard WAVE format tags: 1 is integer PCM and 3 is IEEE float.
constexpr quint16 integerFormat = 1;
constexpr quint16 floatFormat = 3;

// Reads a little-endian value, the byte order RIFF uses. Each caller checks beforehand that the
// bytes exist.
quint16 u16(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 u32(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// Marked [[noreturn]], so decodeWav can end on a refusal without a return statement.
[[noreturn]] void refuse(const QString& why) {
    throw AppError("The sound is not a playable WAV file: " + why);
}

} // namespace

// The header is "RIFF", a 4-byte size that is not checked, and "WAVE".
PcmClip decodeWav(const QByteArray& file) {
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE")
        refuse(QStringLiteral("no RIFF WAVE header"));
    PcmClip clip;
    bool haveFormat = false;
    // Chunks follow one another, each padded to an even length.
    for (qsizetype at = 12; at + 8 <= file.size();) {
        const QByteArray id = file.mid(at, 4);
        const qsizetype size = u32(file, at + 4);
        const qsizetype body = at + 8;
        // A chunk that claims more bytes than remain in the file is refused.
        if (size > file.size() - body)
            refuse("the " + QString::fromLatin1(id).trimmed() + " chunk is cut short");
        if (id == "fmt ") {
            if (size < 16)
                refuse(QStringLiteral("the format chunk is too short"));
            // Reads the standard fmt offsets: format tag at 0, channels at 2, sample rate at 4 and
            // bits per sample at 14. The byte rate and block align in between are not read.
            const quint16 format = u16(file, body);
            clip.channels = u16(file, body + 2);
            clip.sampleRate = int(u32(file, body + 4));
            clip.bitsPerSample = u16(file, body + 14);
            // Exactly four layouts are accepted: 32-bit float, 8-bit unsigned integer, and 16- or
            // 32-bit signed integer. 24-bit integer, for one, is refused.
            if (format == floatFormat && clip.bitsPerSample == 32)
                clip.sampleType = PcmClip::SampleType::Float;
            else if (format == integerFormat && clip.bitsPerSample == 8)
                clip.sampleType = PcmClip::SampleType::UnsignedInt;
            else if (format == integerFormat && (clip.bitsPerSample == 16 || clip.bitsPerSample == 32))
                clip.sampleType = PcmClip::SampleType::SignedInt;
            else
                refuse(QStringLiteral("format %1 with %2-bit samples is not supported")
                           .arg(format)
                           .arg(clip.bitsPerSample));
            if (clip.channels < 1 || clip.sampleRate < 1)
                refuse(QStringLiteral("%1 channels at %2 Hz").arg(clip.channels).arg(clip.sampleRate));
            // A later fmt chunk before the data overwrites these fields.
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                refuse(QStringLiteral("the samples come before their format"));
            // Whole frames only.
            clip.samples = file.mid(body, size - size % clip.bytesPerFrame());
            // A trailing partial frame is dropped: with 4-byte frames, 1003 bytes keep 1000. A
            // body shorter than one frame leaves nothing and is refused.
            if (clip.samples.isEmpty())
                refuse(QStringLiteral("no samples"));
            // Decoding stops at the first data chunk; any chunks after it are not read.
            return clip;
        }
        // An odd-sized chunk is followed by one pad byte. Example: a 17-byte chunk at 12 puts the
        // next header at 12 + 8 + 17 + 1 = 38.
        at = body + size + (size % 2);
    }
    // Reached when the chunks end, or fewer than 8 bytes remain, before any data chunk.
    refuse(haveFormat ? QStringLiteral("no samples") : QStringLiteral("no format chunk"));
}
