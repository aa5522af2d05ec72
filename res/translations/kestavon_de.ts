<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Template</name>
    <message>
        <source>&amp;About Kestavon Setup...</source>
        <translation>Ü&amp;ber Kestavon Setup...</translation>
    </message>
    <message>
        <source>About Kestavon Setup</source>
        <translation>Über Kestavon Setup</translation>
    </message>
    <message>
        <source>Ap Setting</source>
        <translation>Zugangspunkt-Einstellung</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Change Device Name</source>
        <translation>Gerätenamen ändern</translation>
    </message>
    <message>
        <source>Choose File</source>
        <translation>Datei auswählen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Default Gateway</source>
        <translation>Standard-Gateway</translation>
    </message>
    <message>
        <source>Device Information</source>
        <translation>Geräteinformationen</translation>
    </message>
    <message>
        <source>Device List</source>
        <translation>Geräteliste</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Finds and configures players</source>
        <translation>Findet und konfiguriert Player</translation>
    </message>
    <message>
        <source>Firmware Update</source>
        <translation>Firmware-Aktualisierung</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>Kestavon Setup</source>
        <translation>Kestavon Setup</translation>
    </message>
    <message>
        <source>Kestavon Setup PC Version 1.0</source>
        <translation>Kestavon Setup PC-Version 1.0</translation>
    </message>
    <message>
        <source>Lan Setup</source>
        <translation>LAN-Einrichtung</translation>
    </message>
    <message>
        <source>Location : </source>
        <translation>Speicherort : </translation>
    </message>
    <message>
        <source>Network Adapter List</source>
        <translation>Liste der Netzwerkadapter</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Other Access Point</source>
        <translation>Anderer Zugangspunkt</translation>
    </message>
    <message>
        <source>Primary Dns Server</source>
        <translation>Primärer DNS-Server</translation>
    </message>
    <message>
        <source>Reboot</source>
        <translation>Neu starten</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Secondary Dns Server</source>
        <translation>Sekundärer DNS-Server</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Statisch</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>Subnetzmaske</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Wifi Network Selection</source>
        <translation>WLAN-Netzwerkauswahl</translation>
    </message>
    <message>
        <source>Wifi Setup</source>
        <translation>WLAN-Einrichtung</translation>
    </message>
    <message>
        <source>Windows sockets initialization failed.</source>
        <translation>Die Netzwerkschnittstelle konnte nicht initialisiert werden.</translation>
    </message>
    <message>
        <source>apply</source>
        <translation>übernehmen</translation>
    </message>
    <message>
        <source>close</source>
        <translation>schließen</translation>
    </message>
    <message>
        <source>current name :</source>
        <translation>aktueller Name :</translation>
    </message>
    <message>
        <source>encryptionkey :</source>
        <translation>Schlüssel :</translation>
    </message>
    <message>
        <source>essid :</source>
        <translation>ESSID :</translation>
    </message>
    <message>
        <source>firmware version</source>
        <translation>Firmware-Version</translation>
    </message>
    <message>
        <source>go to wifi selection</source>
        <translation>zur WLAN-Auswahl</translation>
    </message>
    <message>
        <source>input password</source>
        <translation>Passwort eingeben</translation>
    </message>
    <message>
        <source>lan ip address</source>
        <translation>LAN-IP-Adresse</translation>
    </message>
    <message>
        <source>lan mac address</source>
        <translation>LAN-MAC-Adresse</translation>
    </message>
    <message>
        <source>new name:</source>
        <translation>neuer Name:</translation>
    </message>
    <message>
        <source>password :</source>
        <translation>Passwort :</translation>
    </message>
    <message>
        <source>serial number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>setup</source>
        <translation>einrichten</translation>
    </message>
    <message>
        <source>wifi ip address</source>
        <translation>WLAN-IP-Adresse</translation>
    </message>
    <message>
        <source>wifi mac address</source>
        <translation>WLAN-MAC-Adresse</translation>
    </message>
    <message>
        <source>wifi off ( warining...)</source>
        <translation>WLAN aus ( Achtung...)</translation>
    </message>
    <message>
        <source>wifi on interface :</source>
        <translation>WLAN-Schnittstelle aktiv :</translation>
    </message>
</context>
</TS>
