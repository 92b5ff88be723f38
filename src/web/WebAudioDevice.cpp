/*
 * Carries out each audio command twice: first in book_, which decides whether it is allowed, then
 * on the page. A refused command returns false and the page hears nothing of it; an accepted one
 * goes through Push, which reads the source's whole state back from the book and sends that, so
 * the page never works from the caller's arguments. playing_ remembers for each live source what
 * the page was last told, and clips_ which clips it already has. Update must run regularly, since
 * that is where sources that ended by themselves are noticed.
 */
#include "web/WebAudioDevice.h"

#include "web/BrowserCalls.h"

namespace web {

WebAudioDevice::~WebAudioDevice() {
    for (const auto& [id, running] : playing_)
        clashline_audio_forget(static_cast<int>(id));
}

// A new source is noted as not running and the page is not told; it first hears of the id at the
// first Push.
eng::AudioSourceHandle WebAudioDevice::CreateSource() {
    const eng::AudioSourceHandle source = book_.CreateSource();
    if (source)
        playing_[source.id] = false;
    return source;
}

bool WebAudioDevice::DestroySource(eng::AudioSourceHandle source) {
    if (!book_.DestroySource(source))
        return false;
    playing_.erase(source.id);
    clashline_audio_forget(static_cast<int>(source.id));
    return true;
}

bool WebAudioDevice::Play(eng::AudioSourceHandle source,
                          std::shared_ptr<const eng::AudioClip> clip) {
    if (!book_.Play(source, std::move(clip)))
        return false;
    // The restart flag makes a second Play on a running source begin anew instead of carrying on
    // with the old node.
    Push(source, true);
    return true;
}

bool WebAudioDevice::Stop(eng::AudioSourceHandle source) {
    if (!book_.Stop(source))
        return false;
    Push(source, false);
    return true;
}

bool WebAudioDevice::Pause(eng::AudioSourceHandle source) {
    if (!book_.Pause(source))
        return false;
    // False here means "do not start again"; the stop itself travels in the playing flag that Push
    // reads from the book.
    Push(source, false);
    return true;
}

bool WebAudioDevice::Resume(eng::AudioSourceHandle source) {
    if (!book_.Resume(source))
        return false;
    // A Web Audio buffer source can be started once, so resuming takes a new node, begun at the
    // position the book kept.
    Push(source, true);
    return true;
}

bool WebAudioDevice::SetMute(eng::AudioSourceHandle source, bool muted) {
    if (!book_.SetMute(source, muted))
        return false;
    // Push has no argument for mute, volume or group: the page gets the gain the book reports.
    Push(source, false);
    return true;
}

bool WebAudioDevice::SetLoop(eng::AudioSourceHandle source, bool loop) {
    if (!book_.SetLoop(source, loop))
        return false;
    Push(source, false);
    return true;
}

bool WebAudioDevice::SetVolume(eng::AudioSourceHandle source, float volume) {
    if (!book_.SetVolume(source, volume))
        return false;
    Push(source, false);
    return true;
}

bool WebAudioDevice::SetPitch(eng::AudioSourceHandle source, float pitch) {
    if (!book_.SetPitch(source, pitch))
        return false;
    Push(source, false);
    return true;
}

bool WebAudioDevice::SetOutputGroup(eng::AudioSourceHandle source, std::string_view group) {
    if (!book_.SetOutputGroup(source, group))
        return false;
    Push(source, false);
    return true;
}

bool WebAudioDevice::IsPlaying(eng::AudioSourceHandle source) const {
    return book_.IsPlaying(source);
}

std::optional<eng::AudioSourceState> WebAudioDevice::State(eng::AudioSourceHandle source) const {
    return book_.State(source);
}

bool WebAudioDevice::AddGroup(std::string_view name, std::string_view parent) {
    return book_.AddGroup(name, parent);
}

bool WebAudioDevice::SetGroupVolumeDb(std::string_view group, float db) {
    if (!book_.SetGroupVolumeDb(group, db))
        return false;
    PushAll();  // a group's volume reaches every source under it
    return true;
}

void WebAudioDevice::Update(double dt) {
    book_.Update(dt);
    book_.ClearEvents();  // the book's call log is for tests; a session would only pile it up
    // One-shots the book has ended: their nodes have ended or are about to; let the page drop
    // them now, so a later Resume cannot find one still running.
    for (auto& [id, running] : playing_) {
        // Push sets this entry to false, so an ended source is reported once and not on every
        // update. It writes to a key that exists, which leaves the loop's iterators valid.
        if (running && !book_.IsPlaying(eng::AudioSourceHandle{id}))
            Push(eng::AudioSourceHandle{id}, false);
    }
}

void WebAudioDevice::PushAll() {
    // No restart: running nodes keep their place and take the new gain.
    for (const auto& [id, running] : playing_)
        Push(eng::AudioSourceHandle{id}, false);
}

void WebAudioDevice::Push(eng::AudioSourceHandle source, bool restart) {
    const std::optional<eng::AudioSourceState> state = book_.State(source);
    if (!state)
        return;
    // A source without a clip counts as silent whatever the book's flag says.
    const bool playing = state->playing && state->clip;
    playing_[source.id] = playing;
    // ClipId runs while the arguments are evaluated, so a new clip reaches the page before the
    // source call that names it. Clip id 0 stands for no clip.
    clashline_audio_source(static_cast<int>(source.id), state->clip ? ClipId(state->clip) : 0,
                           playing ? 1 : 0, restart ? 1 : 0, state->position, state->loop ? 1 : 0,
                           state->pitch, state->gain);
}

int WebAudioDevice::ClipId(const std::shared_ptr<const eng::AudioClip>& clip) {
    const auto it = clips_.find(clip.get());
    if (it != clips_.end())
        return it->second.first;
    // Ids run 1, 2, 3 by the size of the map. That stays unique because entries are not removed;
    // erasing one would hand out an id already in use.
    const int id = static_cast<int>(clips_.size()) + 1;
    clips_.emplace(clip.get(), std::make_pair(id, clip));
    const auto samples = clip->Samples();
    clashline_audio_clip(id, samples.data(), static_cast<int>(clip->FrameCount()), clip->Channels(),
                         clip->SampleRate());
    return id;
}

}  // namespace web
