// A presentation sink that drops everything: rules that run with nobody watching.
#pragma once

#include "game/rules/PresentationSink.h"

namespace Dudi
{

class NullPresentation : public PresentationSink
{
public:
    void PlaySound(const std::string&, float) override {}
    void SetLoopingSound(const std::string&, bool) override {}
    void StartEmitter(const std::string&, const std::string&, ImageFrom, float, float) override {}
    void AddEffect(Image*, float, float, const Rect&) override {}
    void SetCursorImage(const std::string&) override {}
};

} // namespace Dudi
