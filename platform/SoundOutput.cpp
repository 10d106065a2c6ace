/*
 * Plays samples, and one music stream at a time, through SDL2_mixer. openMixerSoundOutput brings
 * up SDL audio and the device before it makes the single MixerSoundOutput, whose handles stand for
 * mixer channels or entries in a table of loaded music. Sample data goes through
 * convertToDeviceFormat into a buffer the channel keeps, and sounds only after startSample. Ends
 * come back through static handlers, which find the object by a global pointer and copy the
 * registered callback under a mutex. Volumes and loop counts are stored as the game gives them and
 * translated when handed to the mixer.
 */
#include "platform/SoundOutput.h"

#include "platform/Files.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <array>
#include <cstdint>
#include <map>
#include <mutex>

namespace plat {

namespace {

// Not owned: it must be reset through setSoundOutput before the output it points to is destroyed.
SoundOutput* g_soundOutput = nullptr;

// ALSA's own error handler prints lines such as "cannot find card '0'" that a
// player can do nothing about; the game says once that sound is off instead.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsaErrors()
{
    // SDL opens the same library later, so the handler set here is the one
    // its ALSA driver meets. Without ALSA there is nothing to silence.
    using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!library)
        return;
    if (auto setHandler = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler")))
        setHandler(&ignoreAlsaError);
    // Kept open: the handler must outlive every later use of the library.
}

// Scales 0..127 to the mixer's 0..128, rounding down: 127 gives 128 and 64 gives 64. Clamping
// first also keeps the product from overflowing.
int mixerVolume(uint32_t volume)
{
    if (volume > kMaxSoundVolume)
        volume = kMaxSoundVolume;
    return static_cast<int>(volume * MIX_MAX_VOLUME / kMaxSoundVolume);
}

struct EndNotice {
    SoundEndCallback callback = nullptr;
    void* user = nullptr;
    uint32_t tag = 0;
};

class MixerSoundOutput;
// The mixer's finish hooks carry no user pointer, so the static handlers reach the object through
// this one. It also bars a second output while one is open.
MixerSoundOutput* g_openMixer = nullptr;

// Sample handle n is mixer channel n - 1, while stream handles count upwards from 1. The mixer has
// a single music player, so m_currentStream records which stream was last started on it.
class MixerSoundOutput final : public SoundOutput {
public:
    MixerSoundOutput()
    {
        g_openMixer = this;
        Mix_AllocateChannels(kSampleChannels);
        Mix_ChannelFinished(&MixerSoundOutput::onChannelFinished);
        Mix_HookMusicFinished(&MixerSoundOutput::onMusicFinished);
    }

    // The hooks go first, so that the halts below report no ends. Playback is halted before the
    // sound data is freed, and that happens while the mixer is still open. g_openMixer is cleared
    // last, which allows a new output.
    ~MixerSoundOutput() override
    {
        Mix_HookMusicFinished(nullptr);
        Mix_ChannelFinished(nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (Channel& channel : m_channels)
            freeChunk(channel);
        for (auto& [handle, stream] : m_streams)
            Mix_FreeMusic(stream.music);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_openMixer = nullptr;
    }

    SoundHandle allocateSample() override
    {
        for (int i = 0; i < kSampleChannels; ++i) {
            if (!m_channels[i].allocated) {
                // A reused channel starts from the defaults, without the volume or loop count of
                // its former holder.
                m_channels[i] = Channel{};
                m_channels[i].allocated = true;
                return i + 1;
            }
        }
        return 0;
    }

    void releaseSample(SoundHandle sample) override
    {
        Channel* channel = find(sample);
        if (!channel)
            return;
        // Halting a playing channel runs its finish handler, so the notice is emptied first and a
        // released sample reports no end.
        setNotice(sample - 1, EndNotice{});
        Mix_HaltChannel(sample - 1);
        freeChunk(*channel);
        channel->allocated = false;
    }

    // Halts before freeing, because the mixer may still be reading the old buffer. On failure the
    // sample stays allocated without a chunk, and startSample then does nothing.
    bool setSampleData(SoundHandle sample, const uint8_t* data, uint32_t length, const PcmFormat& format) override
    {
        Channel* channel = find(sample);
        if (!channel)
            return false;
        Mix_HaltChannel(sample - 1);
        freeChunk(*channel);
        if (!convertToDeviceFormat(data, length, format, channel->pcm) || channel->pcm.empty())
            return false;
        // The chunk points into pcm without copying it, so pcm must not be resized or freed while
        // the chunk exists.
        channel->chunk = Mix_QuickLoad_RAW(channel->pcm.data(), static_cast<Uint32>(channel->pcm.size()));
        return channel->chunk != nullptr;
    }

    void setSampleVolume(SoundHandle sample, uint32_t volume) override
    {
        if (Channel* channel = find(sample)) {
            channel->volume = volume;
            Mix_Volume(sample - 1, mixerVolume(volume));
        }
    }

    void setSampleLoopCount(SoundHandle sample, uint32_t loops) override
    {
        // Takes effect at the next startSample; a sample already playing keeps its count.
        if (Channel* channel = find(sample))
            channel->loops = loops;
    }

    void setSampleEndCallback(SoundHandle sample, SoundEndCallback callback, void* user, uint32_t tag) override
    {
        if (find(sample))
            setNotice(sample - 1, EndNotice{callback, user, tag});
    }

    void startSample(SoundHandle sample) override
    {
        Channel* channel = find(sample);
        if (!channel || !channel->chunk)
            return;
        Mix_Volume(sample - 1, mixerVolume(channel->volume));
        // Mix_PlayChannel counts the repeats after the first play: 1 becomes 0, 3 becomes 2, and
        // 0, meaning endless, becomes -1.
        const int loops = channel->loops == 0 ? -1 : static_cast<int>(channel->loops) - 1;
        channel->started = Mix_PlayChannel(sample - 1, channel->chunk, loops) >= 0;
    }

    void stopSample(SoundHandle sample) override
    {
        // Pausing keeps the position for resumeSample, whereas endSample halts the channel and so
        // triggers the end callback.
        if (find(sample))
            Mix_Pause(sample - 1);
    }

    void resumeSample(SoundHandle sample) override
    {
        if (find(sample))
            Mix_Resume(sample - 1);
    }

    void endSample(SoundHandle sample) override
    {
        if (find(sample))
            Mix_HaltChannel(sample - 1);
    }

    uint32_t sampleStatus(SoundHandle sample) const override
    {
        // Mix_Playing is also true for a paused channel, so the pause is asked for separately
        // below.
        if (!find(sample) || !Mix_Playing(sample - 1))
            return kSoundDone;
        return Mix_Paused(sample - 1) ? kSoundStopped : kSoundPlaying;
    }

    // Counts the samples handed out, whether they sound or not.
    uint32_t activeSampleCount() const override
    {
        uint32_t count = 0;
        for (const Channel& channel : m_channels)
            count += channel.allocated ? 1 : 0;
        return count;
    }

    SoundHandle openStream(const std::string& gamePath) override
    {
        Mix_Music* music = Mix_LoadMUS(resolvePath(gamePath).c_str());
        if (!music)
            return 0;
        const SoundHandle handle = m_nextStream++;
        m_streams[handle] = Stream{music, kMaxSoundVolume, 1, EndNotice{}};
        return handle;
    }

    // Empties the notice before halting, so closing the current stream reports no end. The music
    // is freed only after it has stopped.
    void closeStream(SoundHandle stream) override
    {
        auto it = m_streams.find(stream);
        if (it == m_streams.end())
            return;
        if (isCurrentMusic(stream)) {
            setMusicNotice(EndNotice{});
            Mix_HaltMusic();
            m_currentStream = 0;
        }
        Mix_FreeMusic(it->second.music);
        m_streams.erase(it);
    }

    void setStreamVolume(SoundHandle stream, uint32_t volume) override
    {
        auto it = m_streams.find(stream);
        if (it == m_streams.end())
            return;
        // The mixer has one music volume, so that of a stream not current is only stored until
        // startStream applies it.
        it->second.volume = volume;
        if (isCurrentMusic(stream))
            Mix_VolumeMusic(mixerVolume(volume));
    }

    void setStreamLoopCount(SoundHandle stream, uint32_t loops) override
    {
        auto it = m_streams.find(stream);
        if (it != m_streams.end())
            it->second.loops = loops;
    }

    void setStreamEndCallback(SoundHandle stream, SoundEndCallback callback, void* user, uint32_t tag) override
    {
        auto it = m_streams.find(stream);
        if (it == m_streams.end())
            return;
        it->second.notice = EndNotice{callback, user, tag};
        if (isCurrentMusic(stream))
            setMusicNotice(it->second.notice);
    }

    StreamInfo streamInfo(SoundHandle stream) const override
    {
        StreamInfo info;
        auto it = m_streams.find(stream);
        if (it == m_streams.end())
            return info;
        // Bytes per second of device sound, at two channels of two bytes: 22050 * 4 = 88200.
        info.dataRate = kDeviceRate * 4;
        info.soundType = static_cast<uint32_t>(Mix_GetMusicType(it->second.music));
        const double seconds = Mix_MusicDuration(it->second.music);
        // The mixer gives a negative duration when it cannot tell, which is reported as 0.
        info.lengthMs = seconds > 0 ? static_cast<uint32_t>(seconds * 1000.0) : 0;
        return info;
    }

    void startStream(SoundHandle stream) override
    {
        auto it = m_streams.find(stream);
        if (it == m_streams.end())
            return;
        // One stream plays at a time; a new one replaces the old silently.
        setMusicNotice(EndNotice{});
        // Unlike Mix_PlayChannel, Mix_PlayMusic takes the number of plays, so nothing is
        // subtracted here.
        const int loops = it->second.loops == 0 ? -1 : static_cast<int>(it->second.loops);
        Mix_VolumeMusic(mixerVolume(it->second.volume));
        // A failed start leaves no current stream, so streamStatus answers done and the notice
        // stays empty.
        m_currentStream = Mix_PlayMusic(it->second.music, loops) == 0 ? stream : 0;
        if (m_currentStream)
            setMusicNotice(it->second.notice);
    }

    void pauseStream(SoundHandle stream, bool pause) override
    {
        if (!isCurrentMusic(stream))
            return;
        if (pause)
            Mix_PauseMusic();
        else
            Mix_ResumeMusic();
    }

    void endStream(SoundHandle stream) override
    {
        // The halt runs the music hook, so the stream's callback is called as if it had played
        // out.
        if (isCurrentMusic(stream))
            Mix_HaltMusic();
    }

    uint32_t streamStatus(SoundHandle stream) const override
    {
        if (!isCurrentMusic(stream) || !Mix_PlayingMusic())
            return kSoundDone;
        return Mix_PausedMusic() ? kSoundStopped : kSoundPlaying;
    }

    // Marks only what is sounding now, so that resume does not wake what the game itself had
    // paused. A resume must come between two suspends: the second would find everything paused and
    // drop the marks.
    bool suspend() override
    {
        for (int i = 0; i < kSampleChannels; ++i) {
            m_channels[i].suspended = Mix_Playing(i) && !Mix_Paused(i);
            if (m_channels[i].suspended)
                Mix_Pause(i);
        }
        m_musicSuspended = Mix_PlayingMusic() && !Mix_PausedMusic();
        if (m_musicSuspended)
            Mix_PauseMusic();
        return true;
    }

    bool resume() override
    {
        for (int i = 0; i < kSampleChannels; ++i) {
            if (m_channels[i].suspended)
                Mix_Resume(i);
            m_channels[i].suspended = false;
        }
        if (m_musicSuspended)
            Mix_ResumeMusic();
        m_musicSuspended = false;
        return true;
    }

private:
    struct Channel {
        bool allocated = false;
        bool started = false;
        bool suspended = false;
        uint32_t volume = kMaxSoundVolume;
        uint32_t loops = 1;
        std::vector<uint8_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    // Keeps each stream's own settings, because the mixer holds only those of the current music.
    // The entry owns its music, which closeStream or the destructor frees.
    struct Stream {
        Mix_Music* music = nullptr;
        uint32_t volume = kMaxSoundVolume;
        uint32_t loops = 1;
        EndNotice notice;
    };

    // Every sample method checks its handle here; a non-null result means that sample - 1 is a
    // valid channel index.
    Channel* find(SoundHandle sample)
    {
        return sample >= 1 && sample <= kSampleChannels && m_channels[sample - 1].allocated ? &m_channels[sample - 1]
                                                                                          : nullptr;
    }
    const Channel* find(SoundHandle sample) const { return const_cast<MixerSoundOutput*>(this)->find(sample); }

    // m_currentStream is 0 when nothing was started, so handle 0 must be refused explicitly.
    bool isCurrentMusic(SoundHandle stream) const { return stream != 0 && m_currentStream == stream; }

    // The channel must be halted first. The chunk goes before the buffer it points into.
    static void freeChunk(Channel& channel)
    {
        if (channel.chunk)
            Mix_FreeChunk(channel.chunk);
        channel.chunk = nullptr;
        channel.pcm.clear();
    }

    void setNotice(int channel, const EndNotice& notice)
    {
        std::lock_guard<std::mutex> lock(m_noticeMutex);
        m_channelNotices[channel] = notice;
    }

    void setMusicNotice(const EndNotice& notice)
    {
        std::lock_guard<std::mutex> lock(m_noticeMutex);
        m_musicNotice = notice;
    }

    // On the mixer's thread (or inside a halt on the caller's): only the
    // registered callback, which posts a message.
    static void onChannelFinished(int channel)
    {
        MixerSoundOutput* self = g_openMixer;
        if (!self || channel < 0 || channel >= kSampleChannels)
            return;
        EndNotice notice;
        {
            // Copied under the lock and called after it is released, so that a callback never
            // holds up a thread that is setting a notice.
            std::lock_guard<std::mutex> lock(self->m_noticeMutex);
            notice = self->m_channelNotices[channel];
        }
        if (notice.callback)
            notice.callback(notice.user, notice.tag);
    }

    // The hook does not say which music ended; m_musicNotice is therefore kept matching the
    // current stream.
    static void onMusicFinished()
    {
        MixerSoundOutput* self = g_openMixer;
        if (!self)
            return;
        EndNotice notice;
        {
            std::lock_guard<std::mutex> lock(self->m_noticeMutex);
            notice = self->m_musicNotice;
        }
        if (notice.callback)
            notice.callback(notice.user, notice.tag);
    }

    std::array<Channel, kSampleChannels> m_channels{};
    std::map<SoundHandle, Stream> m_streams;
    SoundHandle m_nextStream = 1;
    SoundHandle m_currentStream = 0;
    bool m_musicSuspended = false;
    // Guards the two notice members below, which the caller's thread writes and the mixer's thread
    // reads.
    std::mutex m_noticeMutex;
    std::array<EndNotice, kSampleChannels> m_channelNotices{};
    EndNotice m_musicNotice;
};

}  // namespace

SoundOutput* soundOutput()
{
    return g_soundOutput;
}

void setSoundOutput(SoundOutput* output)
{
    g_soundOutput = output;
}

std::unique_ptr<SoundOutput> openMixerSoundOutput()
{
    if (g_openMixer)
        return nullptr;
    // Must come before SDL starts its audio, which is when the ALSA driver may first print.
    silenceAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    Mix_Init(MIX_INIT_OGG);
    // 1024 frames at 22050 Hz are about 46 ms of sound per buffer. On failure the steps already
    // taken are undone in reverse.
    if (Mix_OpenAudio(static_cast<int>(kDeviceRate), AUDIO_S16LSB, kDeviceChannels, 1024) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<MixerSoundOutput>();
}

bool isPlayableFormat(const PcmFormat& format, uint32_t length)
{
    constexpr uint16_t kMaxChannels = 8;
    constexpr uint64_t kDeviceFrameBytes = kDeviceChannels * 2;
    if (format.channels == 0 || format.channels > kMaxChannels || (format.bits != 8 && format.bits != 16) ||
        format.rate < kMinSampleRate || format.rate > kMaxSampleRate)
        return false;
    const uint64_t frames = length / (format.channels * (format.bits / 8u));
    // The 64-bit product cannot overflow. One second of 16-bit mono at 44100 Hz is 88200 bytes:
    // 44100 frames become 22050 at the device rate, or 88200 bytes of stereo.
    return frames * kDeviceRate / format.rate * kDeviceFrameBytes <= kMaxDeviceSampleBytes;
}

bool convertToDeviceFormat(const uint8_t* data, uint32_t length, const PcmFormat& format, std::vector<uint8_t>& out)
{
    out.clear();
    if (!data || !isPlayableFormat(format, length))
        return false;
    const uint32_t frameBytes = format.channels * (format.bits / 8u);
    // With 4-byte frames, a length of 10 is cut to 8.
    const uint32_t wholeLength = length - length % frameBytes;
    SDL_AudioCVT cvt;
    const SDL_AudioFormat sourceFormat = format.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    const int built = SDL_BuildAudioCVT(&cvt, sourceFormat, static_cast<Uint8>(format.channels),
                                        static_cast<int>(format.rate), AUDIO_S16LSB, kDeviceChannels,
                                        static_cast<int>(kDeviceRate));
    if (built < 0)
        return false;
    // Zero means that the source already has the device format, so it is copied as it is.
    if (built == 0) {
        out.assign(data, data + wholeLength);
        return true;
    }
    // The converter works in an int-sized buffer of len_mult times the input.
    if (static_cast<uint64_t>(wholeLength) * static_cast<uint64_t>(cvt.len_mult) > static_cast<uint64_t>(INT32_MAX))
        return false;
    cvt.len = static_cast<int>(wholeLength);
    // The conversion runs in place, so the buffer needs room for its largest intermediate size; it
    // is cut to the real length, len_cvt, afterwards.
    out.resize(static_cast<size_t>(wholeLength) * static_cast<size_t>(cvt.len_mult));
    std::copy(data, data + wholeLength, out.begin());
    cvt.buf = out.data();
    if (SDL_ConvertAudio(&cvt) != 0) {
        out.clear();
        return false;
    }
    out.resize(static_cast<size_t>(cvt.len_cvt));
    return true;
}

}  // namespace plat
