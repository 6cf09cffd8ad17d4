// Owner of the one Player.
#pragma once
#include "Orb/Singleton.h"
#include "eng/Ref.h"

class Player;

class EntityMgr : public orb::Singleton<EntityMgr, eng::Ref> {
public:
    EntityMgr() = default;
    ~EntityMgr() override;

    // Creates and initialises the player when there is none; returns it.
    Player* createPlayer();
    void clearPlayer();

    Player* player = nullptr;  // owned
};
