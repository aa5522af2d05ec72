<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CAPListDlg</name>
    <message>
        <source>Reading the Wi-Fi networks failed.</source>
        <translation>Die WLAN-Netzwerke konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The player reports no Wi-Fi networks.</source>
        <translation>Der Player meldet keine WLAN-Netzwerke.</translation>
    </message>
</context>
<context>
    <name>CAPSettingDlg</name>
    <message>
        <source>The ESSID %1.</source>
        <translation>Die ESSID %1.</translation>
    </message>
    <message>
        <source>Connecting to &apos;%1&apos; failed.</source>
        <translation>Die Verbindung mit &apos;%1&apos; ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The ESSID is empty.</source>
        <translation>Die ESSID ist leer.</translation>
    </message>
    <message>
        <source>The encryption is not chosen.</source>
        <translation>Es ist keine Verschlüsselung gewählt.</translation>
    </message>
    <message>
        <source>The password is empty: type one, or untick &quot;input password&quot; to connect with the one the player keeps.</source>
        <translation>Das Passwort ist leer: Geben Sie eines ein, oder entfernen Sie das Häkchen bei „Passwort eingeben“, um mit dem Passwort zu verbinden, das der Player gespeichert hat.</translation>
    </message>
    <message>
        <source>The password is empty: &apos;%1&apos; uses %2, which needs one.</source>
        <translation>Das Passwort ist leer: &apos;%1&apos; verwendet %2, das ein Passwort erfordert.</translation>
    </message>
    <message>
        <source>The player refused the password for &apos;%1&apos;.</source>
        <translation>Der Player hat das Passwort für &apos;%1&apos; abgelehnt.</translation>
    </message>
    <message>
        <source>The player could not join &apos;%1&apos; with the password it keeps.</source>
        <translation>Der Player konnte sich mit seinem gespeicherten Passwort nicht mit &apos;%1&apos; verbinden.</translation>
    </message>
    <message>
        <source>The player refused to join &apos;%1&apos;.</source>
        <translation>Der Player hat die Verbindung mit &apos;%1&apos; abgelehnt.</translation>
    </message>
    <message>
        <source>If you remove &apos;%1&apos;, you must be reset the device.
Really, do you want to reset?</source>
        <translation>Wenn Sie &apos;%1&apos; entfernen, muss das Gerät zurückgesetzt werden.
Möchten Sie es wirklich zurücksetzen?</translation>
    </message>
    <message>
        <source>Do you want to remove &apos;%1&apos;?</source>
        <translation>Möchten Sie &apos;%1&apos; entfernen?</translation>
    </message>
    <message>
        <source>Removing &apos;%1&apos; failed.</source>
        <translation>&apos;%1&apos; konnte nicht entfernt werden.</translation>
    </message>
    <message>
        <source>The player refused to remove &apos;%1&apos;.</source>
        <translation>Der Player hat das Entfernen von &apos;%1&apos; abgelehnt.</translation>
    </message>
    <message>
        <source>The access point was removed, but the player could not be told to reset.
%1</source>
        <translation>Der Zugangspunkt wurde entfernt, aber der Player konnte nicht zum Zurücksetzen aufgefordert werden.
%1</translation>
    </message>
</context>
<context>
    <name>CAboutDlg</name>
    <message>
        <source>Kestavon Setup PC Version </source>
        <translation>Kestavon Setup PC-Version </translation>
    </message>
</context>
<context>
    <name>CActionFeedback</name>
    <message>
        <source>the player</source>
        <translation>der Player</translation>
    </message>
    <message>
        <source>the player at %1</source>
        <translation>der Player unter %1</translation>
    </message>
    <message>
        <source>%1 is now called %2.</source>
        <translation>%1 heißt jetzt %2.</translation>
    </message>
    <message>
        <source>%1 switched its Wi-Fi on.</source>
        <translation>%1 hat sein WLAN eingeschaltet.</translation>
    </message>
    <message>
        <source>%1 switched its Wi-Fi off.</source>
        <translation>%1 hat sein WLAN ausgeschaltet.</translation>
    </message>
    <message>
        <source>%1 connected to the Wi-Fi network %2.</source>
        <translation>%1 hat sich mit dem WLAN-Netzwerk %2 verbunden.</translation>
    </message>
    <message>
        <source>%1 no longer keeps the Wi-Fi network %2.</source>
        <translation>%1 hat das WLAN-Netzwerk %2 nicht mehr gespeichert.</translation>
    </message>
    <message>
        <source>%1 forgot the Wi-Fi network %2 and is restarting.</source>
        <translation>%1 hat das WLAN-Netzwerk %2 vergessen und startet neu.</translation>
    </message>
    <message>
        <source>LAN</source>
        <translation>LAN</translation>
    </message>
    <message>
        <source>Wi-Fi</source>
        <translation>WLAN</translation>
    </message>
    <message>
        <source>%1 stored its new %2 set-up and is restarting with it.</source>
        <translation>%1 hat seine neue %2-Einrichtung gespeichert und startet damit neu.</translation>
    </message>
    <message>
        <source>%1 stored its new %2 set-up; it takes effect at the next restart.</source>
        <translation>%1 hat seine neue %2-Einrichtung gespeichert; sie gilt ab dem nächsten Neustart.</translation>
    </message>
    <message>
        <source>%1 is restarting.</source>
        <translation>%1 startet neu.</translation>
    </message>
    <message>
        <source>Firmware update of %1: %2.</source>
        <translation>Firmware-Aktualisierung von %1: %2.</translation>
    </message>
</context>
<context>
    <name>CBrowserLoader</name>
    <message>
        <source>%1 is not Kestavon Setup&apos;s browser library.</source>
        <translation>%1 ist nicht die Browser-Bibliothek von Kestavon Setup.</translation>
    </message>
    <message>
        <source>The browser library was not found (looked for %1).</source>
        <translation>Die Browser-Bibliothek wurde nicht gefunden (gesucht: %1).</translation>
    </message>
</context>
<context>
    <name>CCredentialsPrompt</name>
    <message>
        <source>%1 (%2) asks you to sign in.</source>
        <translation>%1 (%2) bittet Sie, sich anzumelden.</translation>
    </message>
    <message>
        <source>
User name:</source>
        <translation>
Benutzername:</translation>
    </message>
    <message>
        <source>
Password:</source>
        <translation>
Passwort:</translation>
    </message>
</context>
<context>
    <name>CDiagnoseDlg</name>
    <message>
        <source>Diagnose</source>
        <translation>Diagnose</translation>
    </message>
    <message>
        <source>Checking</source>
        <translation>Prüfung läuft</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Zusammenfassung</translation>
    </message>
    <message>
        <source>Checks</source>
        <translation>Prüfungen</translation>
    </message>
    <message>
        <source>&amp;Run again</source>
        <translation>&amp;Erneut prüfen</translation>
    </message>
    <message>
        <source>Run again</source>
        <translation>Erneut prüfen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Checking adapters, ports, firewall and a test announcement…</source>
        <translation>Adapter, Ports, Firewall und eine Testankündigung werden geprüft…</translation>
    </message>
    <message>
        <source>All checks passed: nothing on this computer keeps players from answering. Players on another network answer to Scan range.</source>
        <translation>Alle Prüfungen bestanden: Nichts auf diesem Computer hindert Player am Antworten. Player in einem anderen Netzwerk antworten auf „Bereich durchsuchen“.</translation>
    </message>
    <message>
        <source>1 problem found; its fix is shown with it.</source>
        <translation>1 Problem gefunden; die Lösung steht dabei.</translation>
    </message>
    <message>
        <source>%1 problems found; each fix is shown with its problem.</source>
        <translation>%1 Probleme gefunden; jede Lösung steht bei ihrem Problem.</translation>
    </message>
    <message>
        <source>✔ ok</source>
        <translation>✔ in Ordnung</translation>
    </message>
    <message>
        <source>✖ problem</source>
        <translation>✖ Problem</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>in Ordnung</translation>
    </message>
    <message>
        <source>problem</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>Fix:</source>
        <translation>Lösung:</translation>
    </message>
    <message>
        <source>Fix for %1</source>
        <translation>Lösung für %1</translation>
    </message>
</context>
<context>
    <name>CExplorer1</name>
    <message>
        <source>Web pages cannot be shown: the browser could not be loaded.
%1</source>
        <translation>Webseiten können nicht angezeigt werden: Der Browser konnte nicht geladen werden.
%1</translation>
    </message>
    <message>
        <source>The browser runs without its sandbox because this tool runs as root.</source>
        <translation>Der Browser läuft ohne seine Sandbox, weil dieses Programm als root läuft.</translation>
    </message>
    <message>
        <source>The page at %1 could not be loaded: %2</source>
        <translation>Die Seite unter %1 konnte nicht geladen werden: %2</translation>
    </message>
    <message>
        <source>The player&apos;s page links to an address elsewhere:

%1

Open it in your web browser?</source>
        <translation>Die Seite des Players verweist auf eine Adresse anderswo:

%1

In Ihrem Webbrowser öffnen?</translation>
    </message>
</context>
<context>
    <name>CFirmwareUpdateDlg</name>
    <message>
        <source>waiting for the player to connect</source>
        <translation>warte auf die Verbindung des Players</translation>
    </message>
    <message>
        <source>downloading</source>
        <translation>Download läuft</translation>
    </message>
    <message>
        <source>the player stopped reading</source>
        <translation>der Player liest nicht mehr</translation>
    </message>
    <message>
        <source>checking the new version</source>
        <translation>prüfe die neue Version</translation>
    </message>
    <message>
        <source>Update Firmware</source>
        <translation>Firmware aktualisieren</translation>
    </message>
    <message>
        <source>Please download the latest firmware from Quenby Digital FTP server and use the PC Setup software for firmware update.Firmware update can also be done by using halvorin Control apps Firmware update.</source>
        <translation>Bitte laden Sie die neueste Firmware vom FTP-Server von Quenby Digital herunter und verwenden Sie die PC-Setup-Software für die Firmware-Aktualisierung. Die Firmware lässt sich auch mit der Firmware-Aktualisierung der halvorin-Control-Apps aktualisieren.</translation>
    </message>
    <message>
        <source>%1: its firmware version was not read</source>
        <translation>%1: Die Firmware-Version wurde nicht gelesen</translation>
    </message>
    <message>
        <source>%1 runs firmware %2</source>
        <translation>%1 hat die Firmware %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is empty: choose a firmware file.</source>
        <translation>&apos;%1&apos; ist leer: Wählen Sie eine Firmware-Datei.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is too large: a firmware file is smaller than 2 GiB.</source>
        <translation>&apos;%1&apos; ist zu groß: Eine Firmware-Datei ist kleiner als 2 GiB.</translation>
    </message>
    <message>
        <source>so the player cannot download the firmware from this computer; nothing was sent to it.</source>
        <translation>daher kann der Player die Firmware nicht von diesem Computer herunterladen; es wurde nichts an ihn gesendet.</translation>
    </message>
    <message>
        <source>TCP port %1 cannot be opened (%2), %3</source>
        <translation>TCP-Port %1 kann nicht geöffnet werden (%2), %3</translation>
    </message>
    <message>
        <source>TCP port %1 is held by %2, %3
Close that program and press &quot;Update&quot; again.</source>
        <translation>TCP-Port %1 ist von %2 belegt, %3
Beenden Sie dieses Programm und drücken Sie erneut „Aktualisieren“.</translation>
    </message>
    <message>
        <source>failed sending file:</source>
        <translation>Senden der Datei fehlgeschlagen:</translation>
    </message>
    <message>
        <source>cancelled before the player started to download</source>
        <translation>abgebrochen, bevor der Player mit dem Download begann</translation>
    </message>
    <message>
        <source>Updating Firmawre is continuing.
do you want to stop current task?</source>
        <translation>Die Firmware-Aktualisierung läuft noch.
Möchten Sie den laufenden Vorgang abbrechen?</translation>
    </message>
    <message>
        <source>The firmware update was stopped: the player&apos;s download was cut off before it had the whole file.</source>
        <translation>Die Firmware-Aktualisierung wurde abgebrochen: Der Download des Players wurde unterbrochen, bevor er die ganze Datei hatte.</translation>
    </message>
    <message>
        <source>cancelled: the download was cut off at %1%</source>
        <translation>abgebrochen: Der Download wurde bei %1 % unterbrochen</translation>
    </message>
    <message>
        <source>failed: %1</source>
        <translation>fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>The player has not fetched the firmware within %1 seconds.
A firewall blocking TCP port %2 of this computer is the likely cause.</source>
        <translation>Der Player hat die Firmware nicht innerhalb von %1 Sekunden abgerufen.
Wahrscheinliche Ursache ist eine Firewall, die TCP-Port %2 dieses Computers sperrt.</translation>
    </message>
    <message>
        <source>failed: the player did not connect within %1 seconds</source>
        <translation>fehlgeschlagen: Der Player hat sich nicht innerhalb von %1 Sekunden verbunden</translation>
    </message>
</context>
<context>
    <name>CFirmwareVersionWait</name>
    <message>
        <source>this computer does not hear players&apos; answers to a search</source>
        <translation>dieser Computer empfängt keine Antworten von Playern auf eine Suche</translation>
    </message>
    <message>
        <source>the player is not in the list of the last search</source>
        <translation>der Player steht nicht in der Liste der letzten Suche</translation>
    </message>
    <message>
        <source>neither the image&apos;s name nor the player told a version to compare with</source>
        <translation>weder der Name der Datei noch der Player nennt eine Version zum Vergleichen</translation>
    </message>
    <message>
        <source>the check of an earlier update is still running</source>
        <translation>die Prüfung einer früheren Aktualisierung läuft noch</translation>
    </message>
    <message>
        <source>cancelled while waiting for the player&apos;s restart; it has the whole image</source>
        <translation>abgebrochen beim Warten auf den Neustart des Players; er hat die ganze Datei erhalten</translation>
    </message>
    <message>
        <source>updated: it runs %1 after its restart</source>
        <translation>aktualisiert: Nach dem Neustart läuft %1</translation>
    </message>
    <message>
        <source>not updated: it still runs the old version %1</source>
        <translation>nicht aktualisiert: Es läuft noch die alte Version %1</translation>
    </message>
    <message>
        <source>not updated: it runs %1, not %2</source>
        <translation>nicht aktualisiert: Es läuft %1, nicht %2</translation>
    </message>
    <message>
        <source>the player did not come back within %1 s of the download</source>
        <translation>der Player war %1 s nach dem Download nicht wieder da</translation>
    </message>
    <message>
        <source>downloaded, but the new version cannot be checked: %1</source>
        <translation>heruntergeladen, aber die neue Version kann nicht geprüft werden: %1</translation>
    </message>
</context>
<context>
    <name>CHalvorinSetup101Dlg</name>
    <message>
        <source>Loading</source>
        <translation>Wird geladen</translation>
    </message>
    <message>
        <source>A&amp;ll players</source>
        <translation>A&amp;lle Player</translation>
    </message>
    <message>
        <source>All players</source>
        <translation>Alle Player</translation>
    </message>
    <message>
        <source>Show every player (Esc)</source>
        <translation>Alle Player anzeigen (Esc)</translation>
    </message>
    <message>
        <source>failed device discovery</source>
        <translation>Gerätesuche fehlgeschlagen</translation>
    </message>
    <message>
        <source>another program, perhaps another user&apos;s</source>
        <translation>ein anderes Programm, vielleicht das eines anderen Benutzers</translation>
    </message>
    <message>
        <source>No player can answer: TCP port %1 is held by %2.</source>
        <translation>Kein Player kann antworten: TCP-Port %1 ist von %2 belegt.</translation>
    </message>
    <message>
        <source>No player can be found: TCP port %1, to which players answer a search, is held by %2.
Close it, then press Refresh.</source>
        <translation>Es kann kein Player gefunden werden: TCP-Port %1, an den Player auf eine Suche antworten, ist von %2 belegt.
Beenden Sie es und drücken Sie dann „Neu suchen“.</translation>
    </message>
    <message>
        <source>Refresh waits</source>
        <translation>Die neue Suche wartet</translation>
    </message>
    <message>
        <source>The adapter stays</source>
        <translation>Der Adapter bleibt</translation>
    </message>
    <message>
        <source>Reading the player&apos;s settings failed.</source>
        <translation>Die Einstellungen des Players konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>&amp;Diagnose…</source>
        <translation>&amp;Diagnose…</translation>
    </message>
    <message>
        <source>&amp;Scan range…</source>
        <translation>Be&amp;reich durchsuchen…</translation>
    </message>
    <message>
        <source>An action on several players is under way.
Quitting now cancels it. Do you want to quit anyway?</source>
        <translation>Eine Aktion für mehrere Player läuft.
Beenden bricht sie ab. Möchten Sie trotzdem beenden?</translation>
    </message>
    <message>
        <source>A player is still downloading its firmware from this computer.
Quitting now cuts the download. Do you want to quit anyway?</source>
        <translation>Ein Player lädt noch seine Firmware von diesem Computer herunter.
Beenden unterbricht den Download. Möchten Sie trotzdem beenden?</translation>
    </message>
    <message>
        <source>Reading %1 (%2)…</source>
        <translation>%1 (%2) wird gelesen…</translation>
    </message>
    <message>
        <source>Diagnose waits</source>
        <translation>Die Diagnose wartet</translation>
    </message>
    <message>
        <source>Scan range waits</source>
        <translation>Die Bereichssuche wartet</translation>
    </message>
    <message>
        <source>%1: an action on the chosen players is under way. Wait for it, or cancel it on the overview.</source>
        <translation>%1: Eine Aktion für die gewählten Player läuft. Warten Sie sie ab oder brechen Sie sie in der Übersicht ab.</translation>
    </message>
    <message>
        <source>The player at %1 does not open now</source>
        <translation>Der Player unter %1 öffnet sich jetzt nicht</translation>
    </message>
</context>
<context>
    <name>CScanRangeDlg</name>
    <message>
        <source>Scan range</source>
        <translation>Bereich durchsuchen</translation>
    </message>
    <message>
        <source>Players on another network answer only when that network is searched. Give it as address/prefix, at most %1 addresses (/%2 or longer).</source>
        <translation>Player in einem anderen Netzwerk antworten nur, wenn dieses Netzwerk durchsucht wird. Geben Sie es als Adresse/Präfix an, mit höchstens %1 Adressen (/%2 oder länger).</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netzwerk</translation>
    </message>
    <message>
        <source>&amp;Network:</source>
        <translation>&amp;Netzwerk:</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Network: %1.</source>
        <translation>Netzwerk: %1.</translation>
    </message>
</context>
<context>
    <name>CSearchStatus</name>
    <message>
        <source>this computer</source>
        <translation>diesem Computer</translation>
    </message>
</context>
<context>
    <name>CSetupDlg</name>
    <message>
        <source>Reading the LAN set-up failed.</source>
        <translation>Die LAN-Einrichtung konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Reading the Wi-Fi set-up failed.</source>
        <translation>Die WLAN-Einrichtung konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Do you want to reboot ?</source>
        <translation>Möchten Sie den Player neu starten?</translation>
    </message>
    <message>
        <source>Sending the LAN set-up failed.</source>
        <translation>Die LAN-Einrichtung konnte nicht gesendet werden.</translation>
    </message>
    <message>
        <source>Sending the Wi-Fi set-up failed.</source>
        <translation>Die WLAN-Einrichtung konnte nicht gesendet werden.</translation>
    </message>
    <message>
        <source>The player refused the LAN set-up.</source>
        <translation>Der Player hat die LAN-Einrichtung abgelehnt.</translation>
    </message>
    <message>
        <source>The player refused the Wi-Fi set-up.</source>
        <translation>Der Player hat die WLAN-Einrichtung abgelehnt.</translation>
    </message>
    <message>
        <source>The set-up was stored, but rebooting the player failed: it takes effect when the player restarts.
%1</source>
        <translation>Die Einrichtung wurde gespeichert, aber der Neustart des Players ist fehlgeschlagen: Sie gilt erst, wenn der Player neu startet.
%1</translation>
    </message>
    <message>
        <source>Rebooting the player failed.</source>
        <translation>Der Neustart des Players ist fehlgeschlagen.</translation>
    </message>
</context>
<context>
    <name>CSetupMainView</name>
    <message>
        <source>the name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>the Wi-Fi state</source>
        <translation>WLAN-Zustand</translation>
    </message>
    <message>
        <source>the device information</source>
        <translation>Geräteinformationen</translation>
    </message>
    <message>
        <source>a setting</source>
        <translation>eine Einstellung</translation>
    </message>
    <message>
        <source>Reading %1 failed.</source>
        <translation>Lesen fehlgeschlagen: %1.</translation>
    </message>
    <message>
        <source>Reading %1 failed: %2</source>
        <translation>Lesen fehlgeschlagen (%1): %2</translation>
    </message>
    <message>
        <source>The new name is empty.</source>
        <translation>Der neue Name ist leer.</translation>
    </message>
    <message>
        <source>The new name %1.</source>
        <translation>Der neue Name %1.</translation>
    </message>
    <message>
        <source>Renaming the player failed.</source>
        <translation>Das Umbenennen des Players ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The player refused the name &apos;%1&apos;.</source>
        <translation>Der Player hat den Namen &apos;%1&apos; abgelehnt.</translation>
    </message>
    <message>
        <source>Switching Wi-Fi on failed.</source>
        <translation>Das Einschalten des WLANs ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Switching Wi-Fi off failed.</source>
        <translation>Das Ausschalten des WLANs ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The player refused to switch its Wi-Fi on.</source>
        <translation>Der Player hat das Einschalten seines WLANs abgelehnt.</translation>
    </message>
    <message>
        <source>The player refused to switch its Wi-Fi off.</source>
        <translation>Der Player hat das Ausschalten seines WLANs abgelehnt.</translation>
    </message>
    <message>
        <source>Do you want to reboot %1?</source>
        <translation>Soll %1 neu gestartet werden?</translation>
    </message>
    <message>
        <source>Rebooting the player failed.</source>
        <translation>Der Neustart des Players ist fehlgeschlagen.</translation>
    </message>
</context>
<context>
    <name>CSetupWebView</name>
    <message>
        <source>&apos;%1&apos; is not the address of a player; its page is not shown.</source>
        <translation>&apos;%1&apos; ist nicht die Adresse eines Players; seine Seite wird nicht angezeigt.</translation>
    </message>
</context>
<context>
    <name>CStatusLine</name>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Searching</source>
        <translation>Suche läuft</translation>
    </message>
    <message>
        <source>&amp;Diagnose…</source>
        <translation>&amp;Diagnose…</translation>
    </message>
    <message>
        <source>Diagnose</source>
        <translation>Diagnose</translation>
    </message>
    <message>
        <source>Checks the adapters, ports and firewall that players need</source>
        <translation>Prüft die Adapter, Ports und die Firewall, die Player benötigen</translation>
    </message>
    <message>
        <source>&amp;Scan range…</source>
        <translation>Be&amp;reich durchsuchen…</translation>
    </message>
    <message>
        <source>Scan range</source>
        <translation>Bereich durchsuchen</translation>
    </message>
    <message>
        <source>Searches another network for players, given as a CIDR</source>
        <translation>Durchsucht ein anderes Netzwerk, angegeben als CIDR, nach Playern</translation>
    </message>
    <message>
        <source>&amp;About…</source>
        <translation>&amp;Über…</translation>
    </message>
    <message>
        <source>About Kestavon Setup</source>
        <translation>Über Kestavon Setup</translation>
    </message>
    <message>
        <source>Searching for players on %1 (%2)…</source>
        <translation>Suche nach Playern auf %1 (%2)…</translation>
    </message>
    <message>
        <source>Searching for players in %1…</source>
        <translation>Suche nach Playern in %1…</translation>
    </message>
    <message>
        <source>1 player found</source>
        <translation>1 Player gefunden</translation>
    </message>
    <message>
        <source>%1 players found</source>
        <translation>%1 Player gefunden</translation>
    </message>
    <message>
        <source>; %1 more answered, but the list holds no more. Scan a smaller range to see them.</source>
        <translation>; %1 weitere haben geantwortet, aber die Liste fasst keine weiteren. Durchsuchen Sie einen kleineren Bereich, um sie zu sehen.</translation>
    </message>
    <message>
        <source>No player answered on %1 (%2). Press Diagnose to see why.</source>
        <translation>Kein Player hat auf %1 (%2) geantwortet. Drücken Sie „Diagnose“, um den Grund zu sehen.</translation>
    </message>
    <message>
        <source>No player answered in %1. Press Diagnose to see why.</source>
        <translation>Kein Player hat in %1 geantwortet. Drücken Sie „Diagnose“, um den Grund zu sehen.</translation>
    </message>
</context>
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
        <translation>Neu suchen</translation>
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
    <message>
        <source>Kestavon Setup logo</source>
        <translation>Logo von Kestavon Setup</translation>
    </message>
    <message>
        <source>Wifi networks</source>
        <translation>WLAN-Netzwerke</translation>
    </message>
    <message>
        <source>address mode</source>
        <translation>Adressmodus</translation>
    </message>
    <message>
        <source>download progress</source>
        <translation>Download-Fortschritt</translation>
    </message>
    <message>
        <source>encryptionkey</source>
        <translation>Schlüssel</translation>
    </message>
</context>
</TS>
