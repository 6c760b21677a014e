#pragma once
// SkinXml: the reader of the skin's style sheet (resource 292, "xml"). It finds a style by its
// section path and fills a style record; it applies nothing itself. One reader serves the
// process. Loading is guarded and leaves the document alone when the same sheet is loaded
// already, so a plug-in starting on its loading thread never parses it again under a reader
// on the GUI thread; the getters only read.
#include <tinyxml.h>

#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>

#include "Platform/Ui/WinDef.h"
#include "UiKit/SkinStyles.h"

class SkinXml : public TiXmlDocument {
public:
    static constexpr uint16_t kStyleSheetId = 292;

    // Made empty on first use and never destroyed.
    static SkinXml* GetInstance();

    SkinXml(const SkinXml&) = delete;
    SkinXml& operator=(const SkinXml&) = delete;

    void SetSkinModule(HMODULE module);
    HMODULE GetSkinModule() const;

    // False when the skin lacks the resource. Text that does not parse still loads (true):
    // the document keeps what the parser built, and getters answer false for what is missing.
    bool LoadFromResource(uint16_t id);
    bool LoadFromFile(const char* path);

    // Value texts: numbers separated by full stops, converted as atoi does.
    static void ParseColor(const char* text, SkinColor& color);
    static void ParseRect(const char* text, SkinRect& rect);

    // Each getter is true when its style was found and read; otherwise the record is left
    // exactly as it was, also for a style with fewer attributes than its kind reads.
    bool GetBaseButtonStyle(ButtonStyle& style) const;
    bool GetBaseEditStyle(TextStyle& style) const;
    bool GetBaseStaticStyle(TextStyle& style) const;
    bool GetBaseCheckBoxListStyle(ListCtrlStyle& style) const;
    bool GetBaseTreeStyle(TreeStyle& style) const;
    bool GetBaseMenuStyle(MenuStyle& style) const;
    bool GetBaseModalStyle(DialogStyle& style) const;
    bool GetBaseDlgStyle(WindowStyle& style) const;
    bool GetMessageDlgStyle(MessageDlgStyle& style) const;
    bool GetMessageDlgStyle(const char* group, const char* type, const char* name,
                            MessageDlgStyle& style) const;
    bool GetButtonStyle(const char* group, const char* type, const char* name,
                        ButtonStyle& style) const;
    bool GetEditStyle(const char* group, const char* type, const char* name,
                      TextStyle& style) const;
    bool GetTextStyle(const char* group, const char* type, const char* name,
                      TextStyle& style) const;
    bool GetChildTextStyle(const char* group, const char* type, const char* name, const char* child,
                           TextStyle& style) const;
    bool GetListCtrlStyle(const char* group, const char* type, const char* name,
                          ListCtrlStyle& style) const;
    bool GetTreeStyle(const char* group, const char* type, const char* name,
                      TreeStyle& style) const;
    bool GetMenuStyle(MenuStyle& style) const;
    bool GetDialogStyle(const char* group, const char* type, const char* name,
                        DialogStyle& style) const;
    bool GetWindowStyle(const char* group, const char* type, const char* name,
                        WindowStyle& style) const;
    bool GetChildWindowStyle(const char* group, const char* type, const char* name,
                             const char* child, WindowStyle& style) const;
    bool GetPlayChildWndStyle(const char* group, const char* type, const char* name,
                              PlayChildWndStyle& style) const;
    bool GetViewStyle(const char* group, const char* type, const char* name,
                      ViewStyle& style) const;
    bool GetDeviceGroupStyle(const char* group, const char* type, const char* name,
                             DeviceGroupStyle& style) const;
    bool GetRecordInfoScaleStyle(const char* group, const char* type, const char* name,
                                 RecordInfoScaleStyle& style) const;
    bool GetRecordInfoSliderStyle(const char* group, const char* type, const char* name,
                                  RecordInfoSliderStyle& style) const;
    bool GetFunctionPanelStyle(const char* group, const char* type, const char* name,
                               FunctionPanelStyle& style) const;
    bool GetDragBarStyle(const char* group, const char* type, DragBarStyle& style) const;
    bool GetAlarmDialogStyle(const char* group, const char* type, AlarmDialogStyle& style) const;
    bool GetLoginDialogStyle(const char* group, const char* type, LoginDialogStyle& style) const;
    bool GetLoginDialogStyle(const char* group, const char* type, const char* name,
                             LoginDialogStyle& style) const;

private:
    SkinXml() = default;

    // The style element at the end of the path below the root, or null.
    const TiXmlElement* FindStyle(std::initializer_list<const char*> path) const;
    // Parses the text unless it is the sheet in place already. Called under load_lock_.
    void ParseSheet(const std::string& text);

    mutable std::mutex load_lock_;
    HMODULE skin_module_ = 0;  // not owned; guarded by load_lock_
    std::string loaded_text_;  // guarded by load_lock_
};
