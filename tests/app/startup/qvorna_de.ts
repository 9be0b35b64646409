<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>QVornaMainWindow::QVornaMain</name>
    <message>
        <source>Open data file</source>
        <translation>Datendatei öffnen</translation>
    </message>
</context>
</TS>
