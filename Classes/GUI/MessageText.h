// Messages by id from "config/messageBox.json", shown in the one- or two-button message box.
#pragma once
#include <string>

#include "GUI/MessageBoxDefine.h"

// The text of id; empty when there is no such message or it is not a string (one line a run says so).
std::string getMessageStringID(const std::string& id);
// The box of message id; one without its text shows the picture of what it asks or tells instead.
void showMessageBoxID(const std::string& id);
void showMessageBoxID(const std::string& id, const AlertHandler& handler, MT_TYPE kind);
// One button, nobody told.
void showMessageBox(const std::string& text);
void showMessageBox(const std::string& text, const AlertHandler& handler, MT_TYPE kind);
