<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>InfoPlist</name>
    <message>
        <source>CFBundleDisplayName</source>
        <translation>Nominex</translation>
    </message>
    <message>
        <source>CFBundleName</source>
        <translation>Nominex</translation>
    </message>
</context>
</TS>
