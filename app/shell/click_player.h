#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

// Uncompressed sound: interleaved samples of `channels` channels, little-endian.
struct PcmClip {
    enum class SampleType { UnsignedInt, SignedInt, Float };

    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    SampleType sampleType = SampleType::SignedInt;
    QByteArray samples;

    int bytesPerFrame() const { return channels * bitsPerSample / 8; }
};

// Plays one clip on the default audio output, from the start each time.
class ClickPlayer {
public:
    virtual ~ClickPlayer() = default;
    virtual void play() = 0;
};

// The click-sound module's root object. The module brings the audio stack
// with it, so it is loaded on the first click only (ClickSound).
class ClickPlayerFactory {
public:
    virtual ~ClickPlayerFactory() = default;
    // A player living on the calling thread, whose event loop must run; null,
    // with the reason in `whyNot`, when no audio output can play the clip.
    virtual std::unique_ptr<ClickPlayer> create(const PcmClip& clip, QString& whyNot) = 0;
};

#define AVILUNE_CLICK_PLAYER_FACTORY_IID "app.avilune.ClickPlayerFactory/1"
Q_DECLARE_INTERFACE(ClickPlayerFactory, AVILUNE_CLICK_PLAYER_FACTORY_IID)
