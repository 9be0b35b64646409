#!/usr/bin/python3
"""Writes qvornastatsdialog.ui, the statistics result dialog's form."""
from xml.sax.saxutils import escape
import pathlib

FONT = '<property name="font"><font><family>Lucida Grande</family><pointsize>12</pointsize></font></property>'
FONT12 = '<property name="font"><font><pointsize>12</pointsize></font></property>'


def prop(name, inner):
    return f'<property name="{name}">{inner}</property>'


def string(text):
    return f'<string>{escape(text)}</string>'


def size(w, h):
    return f'<size><width>{w}</width><height>{h}</height></size>'


def policy(h, v, hstretch=0):
    return prop('sizePolicy', f'<sizepolicy hsizetype="{h}" vsizetype="{v}"><horstretch>{hstretch}</horstretch><verstretch>0</verstretch></sizepolicy>')


def widget(cls, name, *props, children=''):
    return f'<widget class="{cls}" name="{name}">{"".join(props)}{children}</widget>'


def spacer(name, w, h, orientation='Qt::Horizontal', htype='QSizePolicy::Expanding', vtype=None):
    p = prop('orientation', f'<enum>{orientation}</enum>')
    if orientation == 'Qt::Horizontal':
        p += prop('sizeType', f'<enum>{htype}</enum>')
    elif vtype:
        p += prop('sizeType', f'<enum>{vtype}</enum>')
    return f'<spacer name="{name}">{p}{prop("sizeHint", size(w, h))}</spacer>'


def item(content, row=None, col=None, rowspan=None, colspan=None):
    attrs = ''
    if row is not None:
        attrs += f' row="{row}" column="{col}"'
    if rowspan is not None:
        attrs += f' rowspan="{rowspan}" colspan="{colspan}"'
    return f'<item{attrs}>{content}</item>'


def layout(cls, name, items, *props):
    return f'<layout class="{cls}" name="{name}">{"".join(props)}{"".join(items)}</layout>'


def combo_items(texts, icons=None):
    out = ''
    for k, t in enumerate(texts):
        icon = prop('icon', f'<iconset><normaloff>{icons[k]}</normaloff>{icons[k]}</iconset>') if icons else ''
        out += f'<item>{prop("text", string(t))}{icon}</item>'
    return out


def tool_button(name, *extra):
    return widget('QToolButton', name, *extra, FONT, prop('text', string('...')))


fixed91 = [policy('Preferred', 'Preferred'), prop('minimumSize', size(91, 0)), prop('maximumSize', size(91, 16777215))]
list_props = [policy('Preferred', 'Preferred'), prop('dragEnabled', '<bool>true</bool>'),
              prop('dragDropMode', '<enum>QAbstractItemView::DragDrop</enum>'),
              prop('defaultDropAction', '<enum>Qt::MoveAction</enum>'),
              prop('selectionMode', '<enum>QAbstractItemView::MultiSelection</enum>'), FONT]

colormaps = ['TERRAIN', 'GRAY', 'CM', 'TOPO', 'HEAT', 'RAINBOW']
colormap_names = ['    Terrain', '    Gray', '    Cm', '    Topo', '    Heat', '    Rainbow']

plot_style = layout('QGridLayout', 'gridLayout', [
    item(widget('QLabel', 'plotTypeLabel', FONT, prop('text', string('Type:'))), 0, 0),
    item(widget('QComboBox', 'plotTypeCombo', prop('minimumSize', size(85, 0)), FONT,
                children=combo_items(['bar', 'line'])), 0, 1, 1, 2),
    item(spacer('horizontalSpacer_3', 40, 20), 0, 3),
    item(layout('QVBoxLayout', 'verticalLayout', [
        item(tool_button('posthocButton', prop('enabled', '<bool>false</bool>'), *fixed91)),
        item(tool_button('graphsButton', *fixed91))]), 0, 4, 2, 1),
    item(widget('QCheckBox', 'errorBarCheck', FONT, prop('text', string('Error bars:')),
                prop('checked', '<bool>true</bool>')), 1, 0, 1, 2),
    item(widget('QComboBox', 'errorBarTypeCombo', prop('enabled', '<bool>true</bool>'), FONT,
                children=combo_items(['Standard error', 'Confidence interval', 'Standard deviation'])), 1, 2),
    item(spacer('horizontalSpacer_4', 40, 20), 1, 3),
], prop('leftMargin', '<number>3</number>'), prop('rightMargin', '<number>3</number>'),
    prop('bottomMargin', '<number>3</number>'))

tip = string('select 3d colormap')
group = layout('QGridLayout', 'gridLayout_2', [
    item(widget('QLabel', 'label_5', prop('minimumSize', size(0, 0)), FONT,
                prop('text', string('Drag factors and variables to the "Group order"-field and press "Graph" or "Post-hoc"! Results are displayed on the Stats-Tab of the main window.')),
                prop('alignment', '<set>Qt::AlignLeading|Qt::AlignLeft|Qt::AlignTop</set>'),
                prop('wordWrap', '<bool>true</bool>')), 0, 0, 1, 2),
    item(widget('QLabel', 'label', FONT, prop('text', string('Factors and variables:'))), 1, 0),
    item(widget('QLabel', 'label_3', FONT, prop('text', string('Group order:'))), 1, 1),
    item(widget('QListWidget', 'factorsList', *list_props,
                children=''.join(f'<item>{prop("text", string(t))}</item>' for t in ['sensorgroup', 'interval', 'within1'])), 2, 0, 3, 1),
    item(widget('QListWidget', 'groupingList', *list_props), 2, 1, 3, 1),
    item(widget('QGroupBox', 'plotStyleGroup', prop('title', string('')), children=plot_style), 5, 0, 1, 2),
    item(layout('QHBoxLayout', 'horizontalLayout_4', [
        item(widget('QLabel', 'colormaplabel', FONT, prop('text', string('Colormap:  ')))),
        item(widget('QComboBox', 'colormapButton', policy('Preferred', 'Fixed', 1),
                    prop('minimumSize', size(151, 20)), prop('maximumSize', size(179, 24)), FONT,
                    prop('toolTip', tip), prop('statusTip', tip), prop('whatsThis', tip),
                    prop('iconSize', size(26, 10)),
                    children=combo_items(colormap_names, [f':/Resource/Rcolormap{c}.xpm' for c in colormaps]))),
        item(spacer('horizontalSpacer_5', 300, 20))], prop('leftMargin', '<number>4</number>')), 6, 0, 1, 2),
])

top = layout('QGridLayout', 'gridLayout_4', [
    item(layout('QHBoxLayout', 'horizontalLayout', [
        item(widget('QLabel', 'label_2', FONT, prop('text', string('Data file:')))),
        item(widget('QLineEdit', 'dataFileEdit', prop('enabled', '<bool>false</bool>'), FONT))]), 0, 0),
    item(widget('QFrame', 'line_2', prop('frameShape', '<enum>QFrame::HLine</enum>'),
                prop('frameShadow', '<enum>QFrame::Sunken</enum>')), 1, 0),
    item(layout('QHBoxLayout', 'horizontalLayout_3', [
        item(widget('QToolButton', 'openRSessionButton', FONT12, prop('text', string('...')))),
        item(spacer('horizontalSpacer', 40, 20))], prop('spacing', '<number>1</number>')), 2, 0),
    item(widget('QFrame', 'frame', prop('frameShape', '<enum>QFrame::StyledPanel</enum>'),
                prop('frameShadow', '<enum>QFrame::Raised</enum>'),
                children=layout('QGridLayout', 'gridLayout_5', [item(widget('QTextEdit', 'resultsEdit'), 1, 0)],
                                prop('spacing', '<number>1</number>'),
                                *[prop(m, '<number>1</number>') for m in ('leftMargin', 'topMargin', 'rightMargin', 'bottomMargin')])), 3, 0),
    item(layout('QHBoxLayout', 'horizontalLayout_2', [
        item(widget('QPushButton', 'moreLessButton', FONT, prop('text', string('more ...')),
                    prop('checkable', '<bool>true</bool>'))),
        item(spacer('horizontalSpacer_2', 40, 20))]), 4, 0),
    item(widget('QGroupBox', 'groupPlotAndPostHoc', prop('maximumSize', size(16777215, 319)),
                prop('title', string('')), prop('flat', '<bool>false</bool>'), children=group), 5, 0),
    item(spacer('verticalSpacer', 20, 16, 'Qt::Vertical', vtype='QSizePolicy::Fixed'), 7, 0),
    item(layout('QGridLayout', 'gridLayout_3', [
        item(spacer('horizontalSpacer_6', 40, 20), 0, 0),
        item(tool_button('changeDesignButton', policy('Preferred', 'Preferred'), prop('minimumSize', size(76, 0))), 0, 1),
        item(tool_button('rerunAnovaButton', policy('Preferred', 'Preferred'), prop('minimumSize', size(76, 0))), 0, 2),
        item(widget('QPushButton', 'pushButton', FONT, prop('text', string('OK'))), 0, 3)]), 9, 0),
])

dialog = widget('QDialog', 'QVornaStatsDlg',
                prop('geometry', '<rect><x>0</x><y>0</y><width>480</width><height>664</height></rect>'),
                prop('windowTitle', string('VORNA (Qt version) - ANOVA results')),
                prop('windowIcon', '<iconset><normaloff>:/Resource/MakeStatsDialog.xpm</normaloff>:/Resource/MakeStatsDialog.xpm</iconset>'),
                prop('sizeGripEnabled', '<bool>true</bool>'), children=top)


def connection(sender, signal, receiver, slot):
    return (f'<connection><sender>{sender}</sender><signal>{signal}</signal><receiver>{receiver}</receiver>'
            f'<slot>{slot}</slot><hints/></connection>')


connections = ''.join([
    connection('pushButton', 'clicked()', 'QVornaStatsDlg', 'accept()'),
    connection('moreLessButton', 'toggled(bool)', 'groupPlotAndPostHoc', 'setVisible(bool)'),
    connection('errorBarCheck', 'toggled(bool)', 'errorBarTypeCombo', 'setEnabled(bool)'),
])

text = ('<?xml version="1.0" encoding="UTF-8"?>\n<ui version="4.0">\n <class>QVornaStatsDlg</class>\n '
        + dialog + '\n <resources/>\n <connections>' + connections + '</connections>\n</ui>\n')
pathlib.Path(__file__).with_name('qvornastatsdialog.ui').write_text(text)
