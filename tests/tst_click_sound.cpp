/*
 * Tests the tap sound player and its WAV decoder. The helpers in the anonymous namespace build
 * little-endian RIFF WAVE files byte by byte, so each decoder row controls exactly one header
 * field, chunk layout or data size. The ClickSound tests check several things: the multimedia
 * library is mapped only after the first play(), loading ends in Ready or Silent, any failure is
 * reported as exactly one log line, and later plays add none. The decoder tests check the PcmClip
 * fields for good files and the AppError message for refused ones.
 */
#include "core/app_error.h"
#include "log_capture.h"
#include "mapped_libraries.h"
#include "shell/click_sound.h"
#include "shell/wav_decoder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// Two bytes, least significant first, as WAV header fields are stored; 0x1234 becomes 0x34 0x12.
QByteArray le16(quint16 value) {
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Four-byte little-endian counterpart of le16, used for chunk sizes, the sample rate and the byte
// rate.
QByteArray le32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A RIFF chunk: id, body size, body, and one pad byte when the size is odd so the next chunk
// starts on an even offset; the size field excludes the pad. For example, "LIST" with "abc" takes
// 4 + 4 + 3 + 1 = 12 bytes.
QByteArray chunk(const QByteArray& id, const QByteArray& body) {
    return id + le32(quint32(body.size())) + body + (body.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}

// Fills in the derived fields: block align is bytes per frame, so 2 channels of 16 bits give 4,
// and the byte rate is rate times that, 44100 × 4 = 176400.
QByteArray formatChunk(quint16 format, quint16 channels, quint32 rate, quint16 bits) {
    const quint16 blockAlign = quint16(channels * bits / 8);
    return chunk("fmt ", le16(format) + le16(channels) + le32(rate) + le32(rate * blockAlign) +
                             le16(blockAlign) + le16(bits));
}

// The RIFF size counts the "WAVE" tag plus the chunks, but not the eight bytes of "RIFF" and the
// size itself.
QByteArray riff(const QByteArray& chunks) {
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

QByteArray wav(quint16 format, quint16 channels, quint32 rate, quint16 bits, const QByteArray& samples) {
    return riff(formatChunk(format, channels, rate, bits) + chunk("data", samples));
}

// Raw sample bytes from small integers, one byte each.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray result;
    for (int value : values)
        result.append(char(value));
    return result;
}

// The test waits for either of these two states, since loading ends in one or the other.
bool settled(const ClickSound& sound) {
    return sound.state() == ClickSound::State::Ready || sound.state() == ClickSound::State::Silent;
}

} // namespace

// Lets the sample type be a data column read by QTEST.
Q_DECLARE_METATYPE(PcmClip::SampleType)

class ClickSoundTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // First: nothing else in this process may have loaded the audio stack yet.
    void firstClickLoadsTheAudioStackOnItsOwnThread() {
        // QtTest runs slots in declaration order, so this check holds only while this slot stays
        // first in the class.
        QVERIFY(!libraryMapped("libQt6Multimedia"));
        LogCapture log;
        ClickSound sound;
        QCOMPARE(sound.state(), ClickSound::State::Unloaded);
        // Constructing the sound loads nothing; loading waits for the first play().
        QVERIFY(!libraryMapped("libQt6Multimedia"));

        sound.play();
        // A second play() while the first is still being handled must not start a second load or a
        // second log line.
        sound.play();
        QTRY_VERIFY_WITH_TIMEOUT(settled(sound), 20000);
        QVERIFY(libraryMapped("libQt6Multimedia"));
        if (sound.state() == ClickSound::State::Ready) {
            QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join('\n')));
        } else {
            // A machine without an audio output: the module and the clip were
            // fine, only the output is missing.
            QCOMPARE(log.lines().size(), 1);
            QVERIFY(
                log.lines().first().startsWith("Click sound unavailable, taps stay silent for this run: "));
            // The module and the bundled clip load fine here, so the one line must not blame
            // either of them.
            QVERIFY2(!log.lines().first().contains("module") && !log.lines().first().contains("WAV"),
                     qPrintable(log.lines().first()));
        }
        // Once settled, a further play() adds no log line, whichever state was reached.
        const qsizetype linesBefore = log.lines().size();
        sound.play();
        QTest::qWait(100);
        QCOMPARE(log.lines().size(), linesBefore);
    }

    void unplayableClickIsSilentWithOneLogLine_data() {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QByteArray>("clip"); // file contents; empty: no file
        QTest::addColumn<QString>("reason");
        // The real bundled clip, so the rows that break only the module still have a good sound
        // file.
        QFile bundled(":/avilune/resources/sounds/click.wav");
        QVERIFY(bundled.open(QIODevice::ReadOnly));
        const QByteArray click = bundled.readAll();
        QTest::newRow("module missing")
            << "avilune_no_such_module" << click << "The avilune_no_such_module module was not found in ";
        QTest::newRow("another kind of module")
            << "avilune_keychain" << click << "The avilune_keychain module plays no sound";
        QTest::newRow("clip missing") << "avilune_click_sound" << QByteArray() << "cannot be read";
        QTest::newRow("clip not a sound")
            << "avilune_click_sound" << QByteArray("beep") << "The sound is not a playable WAV file: ";
    }
    void unplayableClickIsSilentWithOneLogLine() {
        QFETCH(QString, module);
        QFETCH(QByteArray, clip);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString clipPath = dir.filePath("click.wav");
        // An empty clip column writes no file, so the path points at nothing.
        if (!clip.isEmpty()) {
            QFile file(clipPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(clip);
        }
        LogCapture log;
        ClickSound sound(module, clipPath);
        // Three plays before loading fails must still give only one log line.
        for (int i = 0; i < 3; ++i)
            sound.play();
        QTRY_COMPARE_WITH_TIMEOUT(sound.state(), ClickSound::State::Silent, 20000);
        sound.play();
        QTest::qWait(50);
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().startsWith("Click sound unavailable, taps stay silent for this run: "));
        QVERIFY2(log.lines().first().contains(reason), qPrintable(log.lines().first()));
    }

    // Stopping while the first click still loads neither hangs nor logs; later
    // clicks stay silent.
    void stopWhileLoadingEndsQuietly() {
        LogCapture log;
        ClickSound sound;
        // stop() right after the first play() makes the state Silent at once, without waiting for
        // the load that play() began.
        sound.play();
        sound.stop();
        QCOMPARE(sound.state(), ClickSound::State::Silent);
        // A play after stop() does not start loading again.
        sound.play();
        QTest::qWait(100);
        QCOMPARE(sound.state(), ClickSound::State::Silent);
        QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join('\n')));
    }

    void wavFilesDecode_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("sampleRate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("bits");
        QTest::addColumn<PcmClip::SampleType>("type");
        QTest::addColumn<QByteArray>("samples");
        const QByteArray four = bytes({1, 2, 3, 4});
        QTest::newRow("16-bit mono") << wav(1, 1, 44100, 16, four) << 44100 << 1 << 16
                                     << PcmClip::SampleType::SignedInt << four;
        // 8-bit PCM decodes as unsigned; four bytes are two stereo frames.
        QTest::newRow("8-bit stereo")
            << wav(1, 2, 8000, 8, four) << 8000 << 2 << 8 << PcmClip::SampleType::UnsignedInt << four;
        // Format 3 with 32 bits decodes as float; four bytes are one sample.
        QTest::newRow("32-bit float")
            << wav(3, 1, 48000, 32, four) << 48000 << 1 << 32 << PcmClip::SampleType::Float << four;
        // A three-byte LIST chunk and its pad byte come first; the decoder must step over both to
        // find "fmt ".
        QTest::newRow("odd-sized chunk before the format")
            << riff(chunk("LIST", "abc") + formatChunk(1, 1, 22050, 16) + chunk("data", four)) << 22050 << 1
            << 16 << PcmClip::SampleType::SignedInt << four;
        // 16-bit stereo frames are 4 bytes, so of 6 sample bytes only the first 4 are kept.
        QTest::newRow("half a frame at the end is dropped")
            << wav(1, 2, 44100, 16, bytes({1, 2, 3, 4, 5, 6})) << 44100 << 2 << 16
            << PcmClip::SampleType::SignedInt << four;
    }
    void wavFilesDecode() {
        QFETCH(QByteArray, file);
        const PcmClip clip = decodeWav(file);
        QTEST(clip.sampleRate, "sampleRate");
        QTEST(clip.channels, "channels");
        QTEST(clip.bitsPerSample, "bits");
        QTEST(clip.sampleType, "type");
        QTEST(clip.samples, "samples");
    }

    void bundledClickDecodes() {
        QFile file(":/avilune/resources/sounds/click.wav");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const PcmClip clip = decodeWav(file.readAll());
        QVERIFY(clip.sampleRate >= 8000);
        QVERIFY(!clip.samples.isEmpty());
        // decodeWav drops a trailing partial frame, so the size divides evenly.
        QCOMPARE(clip.samples.size() % clip.bytesPerFrame(), 0);
    }

    void brokenWavFilesAreRefused_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("reason");
        const QByteArray four = bytes({1, 2, 3, 4});
        QTest::newRow("empty") << QByteArray() << "no RIFF WAVE header";
        QTest::newRow("not RIFF") << QByteArray("ID3\x03 some mp3 bytes") << "no RIFF WAVE header";
        // The length is given explicitly so the embedded zero bytes are kept; the form type is not
        // WAVE.
        QTest::newRow("RIFF of another kind")
            << QByteArray("RIFF\x04\0\0\0AVI ", 12) << "no RIFF WAVE header";
        // The refusal names both the format code and the sample width.
        QTest::newRow("compressed") << wav(2, 1, 44100, 4, four)
                                    << "format 2 with 4-bit samples is not supported";
        QTest::newRow("24-bit") << wav(1, 1, 44100, 24, bytes({1, 2, 3}))
                                << "format 1 with 24-bit samples is not supported";
        QTest::newRow("no channels") << wav(1, 0, 44100, 16, four) << "0 channels at 44100 Hz";
        QTest::newRow("no format chunk")
            << riff(chunk("data", four)) << "the samples come before their format";
        QTest::newRow("no data chunk") << riff(formatChunk(1, 1, 44100, 16)) << "no samples";
        QTest::newRow("no samples") << wav(1, 1, 44100, 16, {}) << "no samples";
        // Two bytes cannot fill one 4-byte stereo frame, so this counts as no samples at all.
        QTest::newRow("less than one frame") << wav(1, 2, 44100, 16, bytes({1, 2})) << "no samples";
        // Dropping the last two bytes leaves the data size field promising 4 bytes with only 2
        // present.
        QTest::newRow("data cut short")
            << wav(1, 1, 44100, 16, four).chopped(2) << "the data chunk is cut short";
        // Four body bytes hold the format and channel count but no rate or bit width.
        QTest::newRow("format chunk too short")
            << riff(chunk("fmt ", le16(1) + le16(1)) + chunk("data", four))
            << "the format chunk is too short";
    }
    void brokenWavFilesAreRefused() {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        try {
            decodeWav(file);
            QFAIL("decoded");
        } catch (const AppError& error) {
            // Every refusal carries the same prefix followed by the row's reason.
            QCOMPARE(error.message(), "The sound is not a playable WAV file: " + reason);
        }
    }
};

QTEST_MAIN(ClickSoundTest)
#include "tst_click_sound.moc"
