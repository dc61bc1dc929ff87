#pragma once
// The per-frame hooks of the app layer. The frame loop drains the dispatcher and then
// calls Tick once per frame with the frame's duration in seconds; anything that needs
// "the frame" (the save loop, the time updater, delayed calls) subscribes here.
#include "app/core/CallbackList.h"

namespace mahjong {

class FrameUpdaters : public CallbackList<double> {
public:
    void Tick(double deltaSeconds) const { Invoke(deltaSeconds); }
};

}  // namespace mahjong
