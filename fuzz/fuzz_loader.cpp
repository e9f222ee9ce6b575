// The preset loader on arbitrary bytes: the watcher's rewrite, the parse, LoadXml and a redraw
// with every other row selected (labels and selection fills), at a few drawing settings.

#include "FuzzSupport.h"

#include "mainwindow/EdgemarkTool.h"
#include "platform/Errors.h"
#include "platform/TextRules.h"
#include "platform/Xml.h"
#include "slices/SliceList.h"

#include <QTimer>

using namespace edgemark;
using namespace edgemark::fuzz;

namespace {
RecordingPlatform *thePlatform = nullptr;
EdgemarkTool *theWindow = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    makeApplication();
    thePlatform = new RecordingPlatform;
    installPlatform(thePlatform);
    theWindow = new EdgemarkTool;
    theWindow->Timer1()->stop();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = nameAttributeRewrite(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    XmlDocument document;
    try {
        document.loadText(text);
    } catch (const XmlError &) {
        return 0;
    }
    EdgemarkTool &w = *theWindow;
    thePlatform->logLines.clear();
    // The settings follow the input's size, so that the corpus covers them all.
    w.strPresetName = size % 2 ? QStringLiteral("AdvancedOutput") : QStringLiteral("Preset");
    w.intWidth = 320;
    w.intHeight = 200;
    w.intLineWidth = qint64(1 + size % 13);
    w.intEnableFill = size % 3 == 0 ? 1 : 0;
    w.LoadXml(&document);

    SliceList &list = *w.XMLList();
    w.booleanPreventUpdate = true;
    for (int row = 0; row < list.rowCount(); ++row) {
        list.setRowSelected(row, row % 2 == 1);
        // Every point list the loader writes ends with "/", so every counting entry has a slot.
        const QString points = list.cellText(row, 1);
        FUZZ_CHECK(points.isEmpty() || points.endsWith(QLatin1Char('/')));
    }
    w.booleanPreventUpdate = false;
    w.cmdDrawSlices();
    FUZZ_CHECK(thePlatform->logLines.isEmpty());
    FUZZ_CHECK(thePlatform->messages.isEmpty());
    return 0;
}
