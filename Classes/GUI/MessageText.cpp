#include "GUI/MessageText.h"

#include "Entity/ConfigDataCenter.h"
#include "GUI/UIFactory.h"
#include "eng/Log.h"

namespace {
constexpr const char* kFile = "config/messageBox.json";

// What a box shows when its message has no text: the picture of what it is about.
const char* iconFor(const std::string& id) {
    if (id == "Item1") return "common_icon_camera.png";                  // the photo is saved
    if (id == "Item2" || id == "Item3") return "common_icon_home.png";  // leave for the home screen?
    return "";
}

void show(const std::string& id, const AlertHandler* handler, MT_TYPE kind) {
    MessageBoxArg arg;
    arg.text = getMessageStringID(id);
    if (arg.text.empty()) arg.icon = iconFor(id);
    arg.handler = handler;
    arg.type = kind;
    UIFactory::getInstance()->showMessgeBox(arg);
}
}  // namespace

std::string getMessageStringID(const std::string& id) {
    auto* config = ConfigDataCenter::getInstance();
    const rapidjson::Value* messages = config->messageBox();
    // Each trouble is told once a run: the file as a whole, or one message of it.
    if (!messages || !messages->IsObject()) {
        if (config->complain(kFile))
            ENG_LOGE("config", "%s: no messages (an array whose first element is an object of texts expected); "
                     "message boxes show icons instead", kFile);
        return {};
    }
    auto it = messages->FindMember(id.c_str());
    if (it == messages->MemberEnd() || !it->value.IsString()) {
        if (config->complain(std::string(kFile) + "#" + id))
            ENG_LOGE("config", "%s: no text for the message \"%.40s\"; its box shows an icon instead", kFile,
                     id.c_str());
        return {};
    }
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

void showMessageBoxID(const std::string& id) {
    static const AlertHandler kNobody;
    show(id, &kNobody, MT_YES);
}

void showMessageBoxID(const std::string& id, const AlertHandler& handler, MT_TYPE kind) { show(id, &handler, kind); }

void showMessageBox(const std::string& text) {
    // Static, so the pointer stored in the argument remains valid after this function returns.
    static const AlertHandler kNobody;
    MessageBoxArg arg;
    arg.text = text;
    arg.handler = &kNobody;
    arg.type = MT_YES;
    UIFactory::getInstance()->showMessgeBox(arg);
}

void showMessageBox(const std::string& text, const AlertHandler& handler, MT_TYPE kind) {
    MessageBoxArg arg;
    arg.text = text;
    arg.handler = &handler;
    arg.type = kind;
    UIFactory::getInstance()->showMessgeBox(arg);
}
