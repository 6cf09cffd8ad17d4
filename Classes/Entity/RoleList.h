// Patient records by id.
#pragma once
#include <rapidjson/document.h>

#include "Entity/RecordMap.h"
#include "Entity/Role.h"
#include "eng/Ref.h"

class RoleList : public eng::Ref {
public:
    explicit RoleList(const rapidjson::Value* root) { initRoleList(root); }
    ~RoleList() override = default;

    // Deletes the old records before loading, so role pointers obtained earlier must not be used
    // after it.
    void initRoleList(const rapidjson::Value* root) { roles_.build(root); }
    // Null for an unknown id, which Player::getCurrRole passes on.
    Role* getRoleByID(int id) const { return roles_.find(id); }
    void releaseRoleList() { roles_.clear(); }
    size_t size() const { return roles_.size(); }

private:
    RecordMap<Role> roles_;
};
