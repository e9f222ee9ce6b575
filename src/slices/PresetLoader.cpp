/*
 * Loads a preset's XML into the slice list, and empties the list again. LoadXml clears the list,
 * then walks screensetup, screens, screen, layers and slice elements. Each screen adds a row with
 * its name upper-cased and tagged "1"; each slice container whose first child is named Name adds
 * another. Column 1 collects the slice's point list and column 2 the enabled mark. The user's
 * marks are then given back and the slices redrawn.
 */
#include "mainwindow/EdgemarkTool.h"

#include "platform/Errors.h"
#include "platform/TextRules.h"
#include "platform/Xml.h"
#include "slices/EnabledMark.h"
#include "slices/OutlineRules.h"
#include "slices/SliceList.h"

#include <QLabel>

#include "widgets/CustomcButtonX.h"

namespace edgemark {

namespace {
// Reads one slice element's parameter containers into the row added last.
void readSliceElement(SliceList &list, const XmlNode &slice)
{
    for (XmlNode container = slice.firstChild(); !container.isNull();
         container = container.nextSibling()) {
        const int children = container.childCount();
        // A container with no children neither adds a row nor marks one.
        if (children == 0)
            continue;
        const XmlNode first = container.child(0);
        if (first.attributeIs("name", "Name"))
            list.addRow(first.attribute("value"));

        // A container without a Name entry writes into whichever row was added last, which may be
        // a screen row or an earlier slice's.
        const int row = list.lastAddedRow();
        // A lone child counts as enabled; with more, the second child must be Enabled with value
        // "1".
        if (children == 1) {
            list.setCellText(row, 2, enabledMark());
        } else {
            const XmlNode second = first.nextSibling();
            if (second.attributeIs("name", "Enabled") && second.attributeIs("value", "1"))
                list.setCellText(row, 2, enabledMark());
        }

        if (container.nameIs("InputRect")) {
            // Entries are appended to the row's existing text, so several InputRect containers of
            // one row build one point list.
            QString points = list.cellText(row, 1);
            for (XmlNode point = container.firstChild(); !point.isNull(); point = point.nextSibling())
                points += pointListEntry(point.attribute("x"), point.attribute("y"));
            list.setCellText(row, 1, points);
        }
    }
}

void readSetupElement(SliceList &list, const XmlNode &setup)
{
    for (XmlNode screens = setup.firstChild(); !screens.isNull(); screens = screens.nextSibling()) {
        if (!screens.nameIs("screens"))
            continue;
        for (XmlNode screen = screens.firstChild(); !screen.isNull(); screen = screen.nextSibling()) {
            if (!screen.nameIs("screen"))
                continue;
            list.addRow(screen.attribute("name").toUpper());
            list.setRowTag(list.lastAddedRow(), QStringLiteral("1"));
            for (XmlNode layers = screen.firstChild(); !layers.isNull(); layers = layers.nextSibling()) {
                if (!layers.nameIs("layers"))
                    continue;
                for (XmlNode slice = layers.firstChild(); !slice.isNull(); slice = slice.nextSibling())
                    readSliceElement(list, slice);
            }
        }
    }
}
} // namespace

void EdgemarkTool::LoadXml(const XmlDocument *doc, const QString &presetFile)
{
    SliceList &list = *XMLList();
    // A load that fails leaves a partial list: the user's marks are kept aside until a whole
    // list comes.
    m_userMarks.listRebuilding();
    list.removeAllRows();
    m_listedPreset = ListedPreset{strPresetName, presetFile};
    hideExportCheckMark();

    const XmlNode root = doc ? doc->documentElement() : XmlNode();
    // Thrown after the list is emptied and the preset recorded, so the list stays empty and
    // restore is never reached.
    if (root.isNull()) {
        throw EdgemarkError(QStringLiteral("The preset document has no root element"),
                            QStringLiteral("Nothing was parsed"));
    }

    const bool rootIsSetup = textEquals(strPresetName, u"AdvancedOutput");
    for (XmlNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        // For an AdvancedOutput preset, each screens child makes the root itself the candidate, so
        // a root named screensetup is read once per such child.
        const XmlNode candidate = (rootIsSetup && child.nameIs("screens")) ? root : child;
        if (candidate.nameIs("screensetup"))
            readSetupElement(list, candidate);
    }
    m_userMarks.restore(list, presetFile);

    cmdDrawSlices();
}

void EdgemarkTool::removeListedSlices()
{
    m_listedPreset.reset();
    XMLList()->removeAllRows();
    hideExportCheckMark();
    cmdDrawSlices();
}

} // namespace edgemark
