/*
 * Creates and initialises the player on first request, and drops its reference on clearing or
 * destruction.
 */
#include "Entity/EntityMgr.h"

#include "Entity/Player.h"

EntityMgr::~EntityMgr() { clearPlayer(); }

Player* EntityMgr::createPlayer() {
    if (!player) {
        player = new Player();
        player->init();
    }
    return player;
}

void EntityMgr::clearPlayer() {
    if (player) player->release();
    player = nullptr;
}
