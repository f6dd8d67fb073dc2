// The click-sound module: plays a short clip through Qt Multimedia's audio
// output. Loaded by the first click, on the click's own thread, so neither
// Qt Multimedia nor the sound server's client libraries are mapped before.

#include "shell/click_player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QtPlugin>

namespace {

// Applied once to the sink in the player's constructor, for every click it plays.
constexpr float clickVolume = 0.6f;

// Maps the clip's sample type and width to a Qt sample format. Widths Qt has no format for, such
// as 24-bit signed or 64-bit float, give Unknown, which create() turns into a refusal.
QAudioFormat::SampleFormat sampleFormatOf(const PcmClip& clip) {
    switch (clip.sampleType) {
    case PcmClip::SampleType::UnsignedInt:
        // Only 8-bit samples have an unsigned Qt format.
        return clip.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Unknown;
    case PcmClip::SampleType::SignedInt:
        return clip.bitsPerSample == 16   ? QAudioFormat::Int16
               : clip.bitsPerSample == 32 ? QAudioFormat::Int32
                                          : QAudioFormat::Unknown;
    case PcmClip::SampleType::Float:
        return clip.bitsPerSample == 32 ? QAudioFormat::Float : QAudioFormat::Unknown;
    }
    // Reached only when sampleType holds a value outside the three enumerators.
    return QAudioFormat::Unknown;
}

// Pulls the clip from memory; each play starts it over.
class AudioSinkClickPlayer : public ClickPlayer {
public:
    // Members are declared samples, buffer, sink, so destruction removes the sink before the
    // buffer it pulls from, and the buffer before the bytes it reads.
    AudioSinkClickPlayer(const QAudioDevice& device, const QAudioFormat& format, QByteArray samples)
        : m_samples(std::move(samples)), m_sink(device, format) {
        // setBuffer takes a pointer, so the buffer reads m_samples in place for the player's whole
        // life.
        m_buffer.setBuffer(&m_samples);
        m_buffer.open(QIODevice::ReadOnly);
        m_sink.setVolume(clickVolume);
    }

    void play() override {
        // Stopping first cuts off a click that is still sounding, and seeking to 0 rewinds the
        // buffer, so rapid clicks each restart from the first sample instead of queueing.
        m_sink.stop();
        m_buffer.seek(0);
        m_sink.start(&m_buffer);
    }

private:
    QByteArray m_samples;
    QBuffer m_buffer;
    QAudioSink m_sink;
};

} // namespace

class AudioSinkClickPlayerFactory : public QObject, public ClickPlayerFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID AVILUNE_CLICK_PLAYER_FACTORY_IID)
    Q_INTERFACES(ClickPlayerFactory)

public:
    // Returns null and fills whyNot when there is no default output, or when the format is unknown
    // or unsupported. The message names the device followed by, for example, "cannot play 24-bit
    // sound at 44100 Hz on 2 channels".
    std::unique_ptr<ClickPlayer> create(const PcmClip& clip, QString& whyNot) override {
        QAudioFormat format;
        format.setSampleRate(clip.sampleRate);
        format.setChannelCount(clip.channels);
        format.setSampleFormat(sampleFormatOf(clip));
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            whyNot = QStringLiteral("no audio output");
            return nullptr;
        }
        // The Unknown check comes first, so the device is never asked about a format that has no
        // sample format.
        if (format.sampleFormat() == QAudioFormat::Unknown || !device.isFormatSupported(format)) {
            whyNot = QStringLiteral("%1 cannot play %2-bit sound at %3 Hz on %4 channels")
                         .arg(device.description())
                         .arg(clip.bitsPerSample)
                         .arg(clip.sampleRate)
                         .arg(clip.channels);
            return nullptr;
        }
        return std::make_unique<AudioSinkClickPlayer>(device, format, clip.samples);
    }
};

#include "audio_sink_click_player.moc"
