/*
 * Reads a skin's XML style sheet into a TinyXML document and answers typed questions about it. A
 * load, from the skin module or from a file, ends in ParseSheet under load_lock_. A getter then
 * walks from the root by element names (FindStyle) and fills a record from the attributes found
 * there (ReadStyle), guided by a table that lists the record's members in attribute order.
 * Attributes are matched by position and not by name, so the tables below are the description of
 * the sheet's format. Records are plain copies that stay valid after another load.
 */
#include "UiKit/SkinXml.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Ui/ResourceModule.h"
#include "Platform/Win/CodePage.h"

namespace {

// The C atoi rule without its undefined overflow: the value wraps into 32 bits.
int32_t ToNumber(const std::string& text) {
    // Reading stops at the first character that is no digit: "12px" gives 12, empty text 0.
    // 4294967297 (2^32 + 1) wraps to 1. Past 64 bits strtoll stays at its limit, whose low 32 bits
    // are -1 at the top and 0 at the bottom.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// A separator not found counts as lying just before the text: -1.
long FindStop(const std::string& text, long from) {
    // The -1 lets callers go on with "stop + 1" unchecked: it becomes 0, so the search and the
    // next piece start over at the beginning of the text.
    const size_t at = text.find('.', static_cast<size_t>(from));
    return at == std::string::npos ? -1 : static_cast<long>(at);
}

// The text from `from` up to the separator at `to`, or to the end when `to` is missing.
int32_t Piece(const std::string& text, long from, long to) {
    const size_t start = static_cast<size_t>(from);
    // substr throws when the start lies beyond the end. A start equal to the size is allowed and
    // gives an empty piece, hence 0.
    if (start > text.size()) return 0;
    return ToNumber(to < 0 ? text.substr(start)
                           : text.substr(start, static_cast<size_t>(to) - start));
}

std::string ToFace(const char* text) {
    const std::string face = text != nullptr ? text : "";
    // Only this exact lower-case spelling is exchanged; another name passes through byte for byte,
    // and null becomes an empty face.
    return face == "songti" ? std::string("宋体") : face;
}

// The overloads of Convert are chosen by the type of the record's member, so a new member type in
// a style record needs its own overload here.
void Convert(const char* text, SkinColor& value) { SkinXml::ParseColor(text, value); }
void Convert(const char* text, SkinRect& value) { SkinXml::ParseRect(text, value); }
void Convert(const char* text, int32_t& value) { value = ToNumber(text != nullptr ? text : ""); }
void Convert(const char* text, std::string& value) { value = ToFace(text); }

// One field of a style kind: the member that receives the next attribute, converted by its
// form (the member's type).
template <class Record>
using Field = void (*)(Record&, const char*);
// The fields of a style in the order of the element's attributes.
template <class Record>
using Kind = std::vector<Field<Record>>;

// The member is a template argument, which makes each instance a plain function without state; its
// address therefore fits the Field pointer type.
template <class Record, auto Member>
void Store(Record& record, const char* text) {
    Convert(text, record.*Member);
}

template <class Record, auto... Members>
Kind<Record> MakeKind() {
    // The pack expands in the order written, so the order of the members in a MakeKind list is the
    // order in which attributes are consumed.
    return Kind<Record>{&Store<Record, Members>...};
}

// Pairs fields with attributes one by one. For kButton, the values "255.0.0", "12", "songti" give
// a red text colour, 12 points and the Song face, whatever the attributes are called. An attribute
// inserted before others in the sheet shifts all that follow it; attributes beyond the last field
// are ignored. False means that the element is missing or has fewer attributes than the table has
// fields.
template <class Record>
bool ReadStyle(const TiXmlElement* element, const Kind<Record>& kind, Record& record) {
    if (element == nullptr) return false;
    // Filled on a copy: a short element leaves the caller's record untouched.
    Record read = record;
    const TiXmlAttribute* attribute = element->FirstAttribute();
    for (const Field<Record> store : kind) {
        if (attribute == nullptr) return false;
        store(read, attribute->Value());
        attribute = attribute->Next();
    }
    // Reached only when each field had its attribute, so the caller sees either a whole style or
    // no change.
    record = read;
    return true;
}

// From here on, one table per record type. Changing the order of a list changes which attribute a
// member receives, while reordering the struct's members does not.
const Kind<ButtonStyle> kButton = MakeKind<ButtonStyle, &ButtonStyle::textColor,
                                           &ButtonStyle::fontSize, &ButtonStyle::fontFace>();
// Shared by the edit, static and text getters: their elements must all carry these four attributes
// in this order.
const Kind<TextStyle> kText = MakeKind<TextStyle, &TextStyle::textColor, &TextStyle::fontSize,
                                       &TextStyle::fontFace, &TextStyle::bkColor>();
// Eleven attributes. The gradient is a single one holding four numbers, which goes through
// ParseRect.
const Kind<ListCtrlStyle> kList =
    MakeKind<ListCtrlStyle, &ListCtrlStyle::headerHeightFactor, &ListCtrlStyle::headerTextColor,
             &ListCtrlStyle::headerFontHeight, &ListCtrlStyle::headerGradient,
             &ListCtrlStyle::rowHeight, &ListCtrlStyle::bkColor, &ListCtrlStyle::cellTextColor,
             &ListCtrlStyle::cellFontHeight, &ListCtrlStyle::imageMaskColor,
             &ListCtrlStyle::selectedRowColor, &ListCtrlStyle::spareColor>();
// Eleven attributes as well: the three mask colours first, then the two measures, then the
// remaining colours.
const Kind<TreeStyle> kTree =
    MakeKind<TreeStyle, &TreeStyle::itemMaskColor, &TreeStyle::checkMaskColor,
             &TreeStyle::buttonMaskColor, &TreeStyle::itemHeight, &TreeStyle::indent,
             &TreeStyle::textColor, &TreeStyle::hotTextColor, &TreeStyle::bkColor,
             &TreeStyle::selectColor1, &TreeStyle::selectColor2, &TreeStyle::lineColor>();
// Attribute 5 is the frame colour, attribute 6 the marked one.
const Kind<DialogStyle> kDialog =
    MakeKind<DialogStyle, &DialogStyle::captionTextColor, &DialogStyle::captionFontSize,
             &DialogStyle::captionFontFace, &DialogStyle::bodyColor, &DialogStyle::frameColor,
             &DialogStyle::markedFrameColor>();
const Kind<WindowStyle> kWindow = MakeKind<WindowStyle, &WindowStyle::bkColor>();
// Same order and forms as kText, but kept apart because a table is bound to its record type.
const Kind<PlayChildWndStyle> kPlayChild =
    MakeKind<PlayChildWndStyle, &PlayChildWndStyle::textColor, &PlayChildWndStyle::fontSize,
             &PlayChildWndStyle::fontFace, &PlayChildWndStyle::bkColor>();
const Kind<ViewStyle> kView =
    MakeKind<ViewStyle, &ViewStyle::frameColor, &ViewStyle::currentFrameColor>();
const Kind<DeviceGroupStyle> kDeviceGroup =
    MakeKind<DeviceGroupStyle, &DeviceGroupStyle::bkColor, &DeviceGroupStyle::fontSize,
             &DeviceGroupStyle::searchTextColor, &DeviceGroupStyle::searchTextColor2>();
const Kind<RecordInfoScaleStyle> kScale =
    MakeKind<RecordInfoScaleStyle, &RecordInfoScaleStyle::bkColor,
             &RecordInfoScaleStyle::minuteLabelColor, &RecordInfoScaleStyle::secondLabelColor,
             &RecordInfoScaleStyle::timeLabelColor>();
const Kind<RecordInfoSliderStyle> kSlider =
    MakeKind<RecordInfoSliderStyle, &RecordInfoSliderStyle::color1, &RecordInfoSliderStyle::color2,
             &RecordInfoSliderStyle::color3, &RecordInfoSliderStyle::color4,
             &RecordInfoSliderStyle::color5, &RecordInfoSliderStyle::color6,
             &RecordInfoSliderStyle::color7>();
const Kind<MessageDlgStyle> kMessageDlg =
    MakeKind<MessageDlgStyle, &MessageDlgStyle::textColor, &MessageDlgStyle::fontSize,
             &MessageDlgStyle::fontFace, &MessageDlgStyle::bkColor>();
const Kind<FunctionPanelStyle> kFunctionPanel =
    MakeKind<FunctionPanelStyle, &FunctionPanelStyle::bkColor, &FunctionPanelStyle::boxFrameColor,
             &FunctionPanelStyle::lineColor>();
const Kind<DragBarStyle> kDragBar =
    MakeKind<DragBarStyle, &DragBarStyle::bandColor, &DragBarStyle::leftEdgeColor,
             &DragBarStyle::rightEdgeColor>();
const Kind<AlarmDialogStyle> kAlarmDialog =
    MakeKind<AlarmDialogStyle, &AlarmDialogStyle::leftEdgeColor, &AlarmDialogStyle::bodyColor,
             &AlarmDialogStyle::rightEdgeColor, &AlarmDialogStyle::bottomEdgeColor>();
// Seven colours. fromSheet is left out because it has no attribute; GetBaseMenuStyle sets it after
// a complete read.
const Kind<MenuStyle> kMenu =
    MakeKind<MenuStyle, &MenuStyle::bkColor, &MenuStyle::textColor, &MenuStyle::selectColor,
             &MenuStyle::selectTextColor, &MenuStyle::frameColor, &MenuStyle::grayTextColor,
             &MenuStyle::iconColor>();
const Kind<LoginDialogStyle> kLoginDialog =
    MakeKind<LoginDialogStyle, &LoginDialogStyle::inputTextColor, &LoginDialogStyle::fontSize,
             &LoginDialogStyle::fontFace, &LoginDialogStyle::inputBkColor,
             &LoginDialogStyle::fieldBkColor>();

}  // namespace

SkinXml* SkinXml::GetInstance() {
    // Built on the first call, which C++ guarantees to happen once even among threads. It is never
    // deleted, so code running at process exit can still use it.
    static SkinXml* const instance = new SkinXml();
    return instance;
}

void SkinXml::SetSkinModule(HMODULE module) {
    // Shares the lock with the loads, so the handle cannot change in the middle of one. The sheet
    // already parsed stays until the next load.
    std::lock_guard<std::mutex> guard(load_lock_);
    skin_module_ = module;
}

HMODULE SkinXml::GetSkinModule() const {
    std::lock_guard<std::mutex> guard(load_lock_);
    return skin_module_;
}

// Expects the caller to hold load_lock_ and must not take it itself: std::mutex is not recursive,
// and a second lock by the same thread has undefined behaviour.
void SkinXml::ParseSheet(const std::string& text) {
    // The same sheet again (a plug-in loading the skin its host has loaded): nothing to do.
    // A document emptied by Clear is parsed afresh.
    if (text == loaded_text_ && RootElement() != nullptr) return;
    // Deletes the old nodes, so a pointer to an element must not be kept across a load.
    Clear();
    // The sheet's bytes pass unconverted: faces stand in GBK, as the windows use them.
    Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    // Remembered even when the parse yields no root; the root test above then lets the same text
    // be parsed again.
    loaded_text_ = text;
}

// True says that the resource's bytes were found, not that they formed a sheet: after text without
// a root element the style lookups find nothing. When the resource is missing, the earlier sheet
// stays in force.
bool SkinXml::LoadFromResource(uint16_t id) {
    std::lock_guard<std::mutex> guard(load_lock_);
    std::string text;
    if (!LoadResourceBytes(skin_module_, id, RT_XML, &text)) return false;
    ParseSheet(text);
    return true;
}

bool SkinXml::LoadFromFile(const char* path) {
    if (path == nullptr) return false;
    std::string utf8;
    // The path arrives in the ANSI code page and the stream is opened with its UTF-8 form.
    if (!kvwin::AnsiToUtf8(path, utf8)) return false;
    // Binary, so that the bytes reach ParseSheet as stored: line ends stay untouched, and the
    // comparison with the loaded text is exact.
    std::ifstream in(utf8, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    // Taken only after the file has been read, so slow disk access does not hold up other users of
    // the lock.
    std::lock_guard<std::mutex> guard(load_lock_);
    ParseSheet(text.str());
    return true;
}

void SkinXml::ParseColor(const char* text, SkinColor& color) {
    const std::string s = text != nullptr ? text : "";
    const long p0 = FindStop(s, 0);
    const long p1 = FindStop(s, p0 + 1);
    color.red = Piece(s, 0, p0);
    color.green = Piece(s, p0 + 1, p1);
    color.blue = Piece(s, p1 + 1, -1);
}

// Works as ParseColor does, with one more stop. "1.2.3" gives 1, 2, 3, 1, because the fourth piece
// starts over at the first. With "1.2" the third search starts over too and finds the first dot
// again, so the result is 1, 2, 1, 2.
void SkinXml::ParseRect(const char* text, SkinRect& rect) {
    const std::string s = text != nullptr ? text : "";
    const long p0 = FindStop(s, 0);
    const long p1 = FindStop(s, p0 + 1);
    const long p2 = FindStop(s, p1 + 1);
    rect.left = Piece(s, 0, p0);
    rect.top = Piece(s, p0 + 1, p1);
    rect.right = Piece(s, p1 + 1, p2);
    rect.bottom = Piece(s, p2 + 1, -1);
}

const TiXmlElement* SkinXml::FindStyle(std::initializer_list<const char*> path) const {
    // Starts at the root element, whatever its name; the path names what lies beneath it. {"Base",
    // "Button", "BaseButton"} thus means root, Base, Button, BaseButton.
    const TiXmlElement* element = FirstChildElement();
    for (const char* name : path) {
        // Catches both a level that was not found and a null name from a caller. The nullptr makes
        // ReadStyle answer false.
        if (element == nullptr || name == nullptr) return nullptr;
        // Takes the first child of that name; a later sibling with the same name is not tried,
        // even if the rest of the path exists only there.
        element = element->FirstChildElement(name);
    }
    return element;
}

// The getters from here on differ only in path and table. Each answers false and leaves the record
// alone when the element is missing or short, so a caller can fill in defaults beforehand.
bool SkinXml::GetBaseButtonStyle(ButtonStyle& style) const {
    return ReadStyle(FindStyle({"Base", "Button", "BaseButton"}), kButton, style);
}
bool SkinXml::GetBaseEditStyle(TextStyle& style) const {
    return ReadStyle(FindStyle({"Base", "Edit", "BaseEdit"}), kText, style);
}
bool SkinXml::GetBaseStaticStyle(TextStyle& style) const {
    return ReadStyle(FindStyle({"Base", "Static", "BaseStatic"}), kText, style);
}
bool SkinXml::GetBaseCheckBoxListStyle(ListCtrlStyle& style) const {
    return ReadStyle(FindStyle({"Base", "ListCtrl", "CheckBoxList"}), kList, style);
}
bool SkinXml::GetBaseTreeStyle(TreeStyle& style) const {
    return ReadStyle(FindStyle({"Base", "Tree", "BaseTree"}), kTree, style);
}
// Answers true on any sheet: a sheet without menu colours leaves the menus in the kit's own.
bool SkinXml::GetBaseMenuStyle(MenuStyle& style) const {
    // The flag goes up only when all seven colours were read, so a sheet with fewer counts as one
    // without menu colours.
    if (ReadStyle(FindStyle({"Base", "Menu", "BaseMenu"}), kMenu, style)) style.fromSheet = true;
    return true;
}
bool SkinXml::GetBaseModalStyle(DialogStyle& style) const {
    return ReadStyle(FindStyle({"Base", "Dialog", "BaseModal"}), kDialog, style);
}
// Needs a single attribute, unlike its neighbour BaseModal, which needs the six of kDialog.
bool SkinXml::GetBaseDlgStyle(WindowStyle& style) const {
    return ReadStyle(FindStyle({"Base", "Dialog", "BaseDlg"}), kWindow, style);
}
bool SkinXml::GetMessageDlgStyle(MessageDlgStyle& style) const {
    return ReadStyle(FindStyle({"Base", "Dialog", "MessageDlg"}), kMessageDlg, style);
}
// The same record as above, but from a place the caller names instead of the fixed Base path.
bool SkinXml::GetMessageDlgStyle(const char* group, const char* type, const char* name,
                                 MessageDlgStyle& style) const {
    return ReadStyle(FindStyle({group, type, name}), kMessageDlg, style);
}
bool SkinXml::GetButtonStyle(const char* group, const char* type, const char* name,
                             ButtonStyle& style) const {
    return ReadStyle(FindStyle({group, type, name}), kButton, style);
}
bool SkinXml::GetEditStyle(const char* group, const char* type, const char* name,
                           TextStyle& style) const {
    return ReadStyle(FindStyle({group, type, name}), kText, style);
}
bool SkinXml::GetTextStyle(const char* group, const char* type, const char* name,
                           TextStyle& style) const {
    return ReadStyle(FindStyle({group, type, name}), kText, style);
}
// One level deeper than GetTextStyle: the style belongs to a child inside the named element.
bool SkinXml::GetChildTextStyle(const char* group, const char* type, const char* name,
                                const char* child, TextStyle& style) const {
    return ReadStyle(FindStyle({group, type, name, child}), kText, style);
}
bool SkinXml::GetListCtrlStyle(const char* group, const char* type, const char* name,
                               ListCtrlStyle& style) const {
    return ReadStyle(FindStyle({group, type, name}), kList, style);
}
bool SkinXml::GetTreeStyle(const char* group, const char* type, const char* name,
                           TreeStyle& style) const {
    return ReadStyle(FindStyle({group, type, name}), kTree, style);
}
bool SkinXml::GetMenuStyle(MenuStyle&) const { return true; }
bool SkinXml::GetDialogStyle(const char* group, const char* type, const char* name,
                             DialogStyle& style) const {
    return ReadStyle(FindStyle({group, type, name}), kDialog, style);
}
bool SkinXml::GetWindowStyle(const char* group, const char* type, const char* name,
                             WindowStyle& style) const {
    return ReadStyle(FindStyle({group, type, name}), kWindow, style);
}
// Four levels as in GetChildTextStyle, but only the background colour is read.
bool SkinXml::GetChildWindowStyle(const char* group, const char* type, const char* name,
                                  const char* child, WindowStyle& style) const {
    return ReadStyle(FindStyle({group, type, name, child}), kWindow, style);
}
bool SkinXml::GetPlayChildWndStyle(const char* group, const char* type, const char* name,
                                   PlayChildWndStyle& style) const {
    return ReadStyle(FindStyle({group, type, name}), kPlayChild, style);
}
bool SkinXml::GetViewStyle(const char* group, const char* type, const char* name,
                           ViewStyle& style) const {
    return ReadStyle(FindStyle({group, type, name}), kView, style);
}
bool SkinXml::GetDeviceGroupStyle(const char* group, const char* type, const char* name,
                                  DeviceGroupStyle& style) const {
    return ReadStyle(FindStyle({group, type, name}), kDeviceGroup, style);
}
bool SkinXml::GetRecordInfoScaleStyle(const char* group, const char* type, const char* name,
                                      RecordInfoScaleStyle& style) const {
    return ReadStyle(FindStyle({group, type, name}), kScale, style);
}
bool SkinXml::GetRecordInfoSliderStyle(const char* group, const char* type, const char* name,
                                       RecordInfoSliderStyle& style) const {
    return ReadStyle(FindStyle({group, type, name}), kSlider, style);
}
bool SkinXml::GetFunctionPanelStyle(const char* group, const char* type, const char* name,
                                    FunctionPanelStyle& style) const {
    return ReadStyle(FindStyle({group, type, name}), kFunctionPanel, style);
}
// Two names suffice: the attributes sit on the element directly beneath the group.
bool SkinXml::GetDragBarStyle(const char* group, const char* type, DragBarStyle& style) const {
    return ReadStyle(FindStyle({group, type}), kDragBar, style);
}
bool SkinXml::GetAlarmDialogStyle(const char* group, const char* type,
                                  AlarmDialogStyle& style) const {
    return ReadStyle(FindStyle({group, type}), kAlarmDialog, style);
}
bool SkinXml::GetLoginDialogStyle(const char* group, const char* type,
                                  LoginDialogStyle& style) const {
    return ReadStyle(FindStyle({group, type}), kLoginDialog, style);
}
// For a login style one level deeper than the two-name form above; both read the same five
// attributes.
bool SkinXml::GetLoginDialogStyle(const char* group, const char* type, const char* name,
                                  LoginDialogStyle& style) const {
    return ReadStyle(FindStyle({group, type, name}), kLoginDialog, style);
}
