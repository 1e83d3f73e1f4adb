#pragma once

namespace tangrelle {

class MakeAutoMgr;

// Builds the generator screen's nodes and hands the controller its references.
class MakeAutoLayout {
public:
    static void build(MakeAutoMgr& mgr);
};

}  // namespace tangrelle
