#include "plugins/Lumet/Panel/DlgDeviceInfo.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStringList>

#include "Business/IBusiness.h"
#include "DeviceTree/Tree/SkinLook.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/SkinXml.h"
#include "plugins/Lumet/Panel/DeviceInfoTexts.h"

namespace {

// The camera record's fields as the platform's catalogue fills them: the kind code in
// CameraType, the access type in Extra1, the resolution in Extra2, the network location in
// Block, the vendor as a decimal text in Manufacturer.
const std::vector<DeviceInfoRows::Row> kDeviceInfoRows = {
    {"设备编号:", 3000, 3001, 150},  {"设备名称:", 3002, 3003, 150},
    {"设备类型:", 3004, 3005, 150},  {"连接方式:", 3006, 3007, 150},
    {"图像分辨率:", 3008, 3009, 150}, {"设备型号:", 3010, 3011, 150},
    {"设备序列号:", 3012, 3013, 150}, {"设备厂商:", 3014, 3015, 150},
    {"网络位置:", 3016, 3017, 150},  {"网络IP:", 3024, 3025, 150},
    {"地理经度:", 3018, 3019, 150},  {"地理纬度:", 3020, 3021, 150},
    {"描述:", 3022, 3023, 150},
};
constexpr UINT kAddressValue = 3025;
// The values' texts are centred in their column: the address keeps the whole column, so that it
// lines up with the others, and the ping button stands right of it.
constexpr int kPingLeft = 120 + 150 + 6;
constexpr int kOutputTop = 30 + 30 * 13 - 4;

// ping's lines in the colours of the page's texts. It fills its background in its own paint, never by
// Qt's background fill: Qt leaves the dialog beneath a child it counts as opaque unpainted,
// and through the page's translucency that shows as whatever the picture held before.
class PingOutputBox : public QPlainTextEdit {
public:
    PingOutputBox(QWidget* parent, const TextStyle& style) : QPlainTextEdit(parent) {
        QPalette colours = palette();
        colours.setColor(QPalette::Text, ToQColor(style.textColor));
        colours.setColor(QPalette::Base, ToQColor(style.bkColor));
        setPalette(colours);
        viewport()->setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter(viewport()).fillRect(event->rect(), palette().base());
        QPlainTextEdit::paintEvent(event);
    }

private:
    static QColor ToQColor(const SkinColor& c) { return QColor(c.red, c.green, c.blue); }
};

}  // namespace

CDlgDeviceInfo::CDlgDeviceInfo(IBusiness* business, std::string cameraId, HMODULE skin)
    : CDialog(kTemplate), business_(business), cameraId_(std::move(cameraId)), skin_(skin),
      rows_(kDeviceInfoRows) {
    RegisterEmptyTemplate(kTemplate, WS_CHILD, 248, 267);
}

// A ping still running ends with the page; it never outlives the window it writes to.
CDlgDeviceInfo::~CDlgDeviceInfo() {
    if (process_ == nullptr || process_->state() == QProcess::NotRunning) return;
    process_->disconnect();
    process_->kill();
    process_->waitForFinished();
}

BOOL CDlgDeviceInfo::OnInitDialog() {
    CDialog::OnInitDialog();
    SkinXml::GetInstance()->GetBaseDlgStyle(style_);
    rows_.Create(this);
    ping_.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, CRect(0, 0, 36, 36), this,
                 kPingId);
    ping_.LoadImageFromResource(skin_, kPingImage);
    ping_.SetToolTipText("网络检测", FALSE);
    // ping's lines, read back, in place of a console window of its own.
    TextStyle text;
    SkinXml::GetInstance()->GetBaseStaticStyle(text);
    output_ = new PingOutputBox(GetQWidget(), text);
    output_->setReadOnly(true);
    output_->setLineWrapMode(QPlainTextEdit::NoWrap);
    output_->hide();
    FillFields();
    ModifyStyleEx(0, WS_EX_LAYERED);
    SetLayeredWindowAttributes(0, kAlpha, LWA_ALPHA);
    Layout();
    return TRUE;
}

void CDlgDeviceInfo::FillFields() {
    KvDOMAIN::Camera camera;
    if (business_ == nullptr || cameraId_.empty() || !business_->GetCamera(cameraId_.c_str(), camera))
        return;
    rows_.SetValue(3001, camera.DeviceID);
    rows_.SetValue(3003, camera.Name);
    rows_.SetValue(3005, lumet::CameraKindName(camera.CameraType));
    rows_.SetValue(3007, lumet::AccessTypeName(camera.Extra1));
    rows_.SetValue(3009, lumet::ResolutionName(camera.Extra2));
    rows_.SetValue(3011, camera.Model);
    rows_.SetValue(3013, camera.CameraSerialNumber);
    rows_.SetValue(3015, lumet::EncoderVendorName(lumet::EncoderVendorCode(camera.Manufacturer)));
    rows_.SetValue(3017, camera.Block);
    rows_.SetValue(kAddressValue, camera.IPAddress);
    rows_.SetValue(3019, lumet::CoordinateText(camera.Longitude));
    rows_.SetValue(3021, lumet::CoordinateText(camera.Latitude));
    rows_.SetValue(3023, camera.CameraDescription);
    if (camera.IPAddress.empty()) ping_.EnableWindow(FALSE);
}

void CDlgDeviceInfo::Layout() {
    CRect c;
    GetClientRect(&c);
    rows_.Layout(static_cast<int>(c.left), static_cast<int>(c.top));
    if (ping_.GetSafeHwnd() != 0)
        ping_.MoveWindow(c.left + kPingLeft, rows_.RowTop(kAddressValue, static_cast<int>(c.top)) - 3, 36,
                         36);
    if (output_ != nullptr)
        output_->setGeometry(static_cast<int>(c.left) + 10, static_cast<int>(c.top) + kOutputTop,
                             static_cast<int>(c.Width()) - 20,
                             static_cast<int>(c.bottom - (c.top + kOutputTop)) - 6);
}

void CDlgDeviceInfo::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    Layout();
}

void CDlgDeviceInfo::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, style_.bkColor.ToColorRef());
}

BOOL CDlgDeviceInfo::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kPingId) {
        OnPing();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

std::string CDlgDeviceInfo::PingOutput() const { return pingText_; }

QWidget* CDlgDeviceInfo::PingOutputWindow() const { return output_; }

void CDlgDeviceInfo::OnPing() {
    KvDOMAIN::Camera camera;
    if (business_ == nullptr || !business_->GetCamera(cameraId_.c_str(), camera)) return;
    const std::vector<std::string> arguments = lumet::PingArguments(camera.IPAddress);
    if (arguments.empty()) return;
    pingArguments_ = arguments;
    pingText_.clear();
    if (output_ == nullptr) return;
    output_->clear();
    output_->show();
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::MergedChannels);
    QProcess* process = process_.get();
    QObject::connect(process, &QProcess::readyRead, process, [this, process] {
        const QByteArray bytes = process->readAll();
        pingText_ += bytes.toStdString();
        if (output_ != nullptr) {
            output_->moveCursor(QTextCursor::End);
            output_->insertPlainText(QString::fromLocal8Bit(bytes));
        }
    });
    QStringList argv;
    for (const std::string& argument : arguments) argv << QString::fromStdString(argument);
    process->start(QStringLiteral("ping"), argv);
}
