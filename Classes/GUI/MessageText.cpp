/*
 * Looks up message texts by id and passes text, handler and button kind to the UI factory. The id
 * versions only resolve the text and then call their showMessageBox counterparts.
 */
#include "GUI/MessageText.h"

#include "Entity/ConfigDataCenter.h"
#include "GUI/UIFactory.h"

std::string getMessageStringID(const std::string& id) {
    const rapidjson::Value* messages = ConfigDataCenter::getInstance()->messageBox();
    // FindMember may only be called on a JSON object, so the type is checked first.
    if (!messages || !messages->IsObject()) return {};
    auto it = messages->FindMember(id.c_str());
    if (it == messages->MemberEnd() || !it->value.IsString()) return {};
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

// An unknown id still opens a box, with empty text.
void showMessageBoxID(const std::string& id) { showMessageBox(getMessageStringID(id)); }

void showMessageBoxID(const std::string& id, const AlertHandler& handler, MT_TYPE kind) {
    showMessageBox(getMessageStringID(id), handler, kind);
}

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
