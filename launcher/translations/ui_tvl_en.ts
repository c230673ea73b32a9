<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ui_tvl</name>
    <message>
        <source>s001</source>
        <translation>This application</translation>
    </message>
    <message>
        <source>s002</source>
        <translation>%@ requires Mac OS X %@ or later.</translation>
    </message>
    <message>
        <source>s003</source>
        <translation>Please use Software Update to upgrade to Mac OS X %@ or later.
</translation>
    </message>
    <message>
        <source>s004</source>
        <translation>Open Software Update</translation>
    </message>
    <message>
        <source>s005</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>s006</source>
        <translation>Please install Mac OS X %@ or later.
</translation>
    </message>
</context>
</TS>
