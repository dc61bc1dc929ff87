#pragma once
// A yes/no question that content wires into handlers (is this a first game, are ads off
// for now, ...).
namespace mahjong {

class Condition {
public:
    virtual ~Condition() = default;
    virtual bool IsValid() const = 0;
};

}  // namespace mahjong
