// Enumerations shared by the records, the player and the game screens.
#pragma once

// Tool type: the tool record's id, the index of a screen's tool widget and the tag of its picture.
enum EGameItemType : int {
    ITEM_BINGDAI = 0,
    ITEM_CHOUZHI = 1,
    ITEM_CHUIFENGJI = 2,
    ITEM_GOUZI = 3,
    ITEM_GUANNENGQIANG = 4,
    ITEM_INNER_YAOGAO = 5,
    ITEM_JIAZI = 6,
    ITEM_LANYAOGAO = 7,
    ITEM_LUOSIZUAN = 8,
    ITEM_NIEZI = 9,
    ITEM_PENGUAN = 10,
    ITEM_PENWU = 11,
    ITEM_QIANZI = 12,
    ITEM_XISHUA2 = 13,
    ITEM_XUANZHUANSHOUBING = 14,
    ITEM_YASHUA = 15,
    ITEM_YATAO = 16,
    ITEM_ZHENTOU = 17,
    ITEM_PENSHUIQI = 18,
    ITEM_XISHUIQI = 19,
    ITEM_PENQIANG_YANSE = 20,
    ITEM_PENQIANG_TUAN = 21,
    ITEM_NEIKUIJING = 22,
    ITEM_JIGUANG = 23,
    ITEM_INNER_XISHUIQI = 25,
    ITEM_PENGUAN2 = 26,
    ITEM_XISHUA = 27,
    ITEM_HUANGYAOGAO = 28,
    ITEM_TYPE_COUNT = 29,
};

// How a hit on a target proceeds (the tool record's processId).
enum EGameItemHitProcessId : int {
    HIT_COUNT = 0,
    HIT_SHRINK = 1,
    HIT_TAKE_AWAY = 2,
    HIT_FADE = 3,
    HIT_OINTMENT = 4,
    HIT_BANDAID = 5,
    HIT_DROP = 6,
    HIT_NONE = 7,
    HIT_NAIL = 8,
    HIT_ANIMATION = 9,
    HIT_COLOUR = 10,
    HIT_PATTERN = 11,
    HIT_CROWN = 12,
    HIT_KILL = 13,
};

// Finished state of a tool.
enum EItemUseType : int {
    ITEM_USE_NONE = 0,
    ITEM_USE_DONE = 2,
};

// Patient expression: index into the patient record's animation list.
enum ERoleExpression : int {
    ROLE_EXPRESSION_NORMAL = 0,
    ROLE_EXPRESSION_CLOSE_EYE = 6,
    ROLE_EXPRESSION_COUNT = 7,
};

// Animation and sound slots of a tool record.
enum EItemAniType : int {
    ITEM_ANI_TOUCH = 0,
    ITEM_ANI_TRIGGER = 1,
    ITEM_ANI_HIT = 2,
    ITEM_ANI_RELEASE = 3,
};
enum EItemSoundType : int {
    ITEM_SOUND_TOUCH = 0,
    ITEM_SOUND_HIT = 1,
    ITEM_SOUND_TRIGGER = 2,
    ITEM_SOUND_RELEASE = 3,
};
