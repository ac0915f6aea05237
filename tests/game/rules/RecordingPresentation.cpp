/*
 * Records each presentation call as one PresentationEvent appended to mEvents in call order. Only
 * the id or file name, the position and the sound cooldown are kept; an emitter's image name and
 * source and an effect's image and rectangle are dropped. Names and Of walk the whole list and
 * return the matching names or event copies in arrival order, empty when none match.
 */
#include "RecordingPresentation.h"

namespace board_testing
{

void RecordingPresentation::PlaySound(const std::string& id, float cooldown)
{
    mEvents.push_back({PresentationEvent::Sound, id, 0, 0, cooldown});
}

void RecordingPresentation::SetLoopingSound(const std::string& id, bool playing)
{
    mEvents.push_back({playing ? PresentationEvent::LoopOn : PresentationEvent::LoopOff, id});
}

void RecordingPresentation::StartEmitter(const std::string& particleFile, const std::string&,
                                         Dudi::ImageFrom, float x, float y)
{
    mEvents.push_back({PresentationEvent::Emitter, particleFile, x, y});
}

void RecordingPresentation::AddEffect(Dudi::Image*, float x, float y, const Dudi::Rect&)
{
    mEvents.push_back({PresentationEvent::Effect, "", x, y});
}

void RecordingPresentation::SetCursorImage(const std::string& name)
{
    mEvents.push_back({PresentationEvent::Cursor, name});
}

std::vector<std::string> RecordingPresentation::Names(PresentationEvent::Kind kind) const
{
    std::vector<std::string> names;
    for (const PresentationEvent& event : mEvents)
    {
        if (event.kind == kind)
            names.push_back(event.name);
    }
    return names;
}

std::vector<PresentationEvent> RecordingPresentation::Of(PresentationEvent::Kind kind) const
{
    std::vector<PresentationEvent> events;
    for (const PresentationEvent& event : mEvents)
    {
        if (event.kind == kind)
            events.push_back(event);
    }
    return events;
}

} // namespace board_testing
