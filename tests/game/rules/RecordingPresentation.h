// A presentation sink that keeps everything it is sent, for tests to compare.
#pragma once

#include "game/rules/PresentationSink.h"

#include <string>
#include <vector>

namespace board_testing
{

struct PresentationEvent
{
    enum Kind
    {
        Sound,
        LoopOn,
        LoopOff,
        Emitter,
        Effect,
        Cursor,
    };
    Kind kind;
    // Sound or loop id, particle file, cursor name; empty for an effect.
    std::string name;
    float x = 0;
    float y = 0;
    float cooldown = 0;
};

class RecordingPresentation : public Dudi::PresentationSink
{
public:
    void PlaySound(const std::string& id, float cooldown) override;
    void SetLoopingSound(const std::string& id, bool playing) override;
    void StartEmitter(const std::string& particleFile, const std::string& image,
                      Dudi::ImageFrom from, float x, float y) override;
    void AddEffect(Dudi::Image* image, float x, float y, const Dudi::Rect& source) override;
    void SetCursorImage(const std::string& name) override;

    // The names of the events of one kind, in order.
    std::vector<std::string> Names(PresentationEvent::Kind kind) const;
    std::vector<std::string> Sounds() const { return Names(PresentationEvent::Sound); }
    // The events of one kind.
    std::vector<PresentationEvent> Of(PresentationEvent::Kind kind) const;
    void Clear() { mEvents.clear(); }

    std::vector<PresentationEvent> mEvents;
};

} // namespace board_testing
