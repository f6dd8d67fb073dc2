import QtQuick
import Avilune

// A Material Icons glyph by name.
Text {
    property string name
    property int size: 20

    readonly property var glyphs: ({
        "apps": "\ue5c3", "arrow_back": "\ue5c4", "cell_tower": "\uebba", "checklist": "\ue6b1",
        "chevron_left": "\ue5cb", "chevron_right": "\ue5cc", "cloud_queue": "\ue2c2", "dark_mode": "\ue51c", "edit_note": "\ue745",
        "event": "\ue878", "flight_takeoff": "\ue905", "home": "\ue88a", "light_mode": "\ue518",
        "settings": "\ue8b8", "speed": "\ue9e4", "swap_horiz": "\ue8d4", "visibility": "\ue8f4",
        "visibility_off": "\ue8f5", "close": "\ue5cd", "refresh": "\ue5d5", "check": "\ue5ca",
        "error_outline": "\ue001", "info_outline": "\ue88f", "person": "\ue7fd", "logout": "\ue9ba",
        "search": "\ue8b6", "delete": "\ue872", "block": "\ue14b", "admin_panel_settings": "\uef3d",
        "lock": "\ue897", "email": "\ue0be", "mark_email_read": "\uf18c", "system_update": "\ue62a",
        "lock_reset": "\ueade", "warning": "\ue002", "drafts": "\ue151", "mail_outline": "\ue0e1",
        "person_outline": "\ue7ff", "lock_outline": "\ue899", "clear": "\ue14c",
        "cloud_download": "\ue2c0", "cloud_off": "\ue2c1", "drag_handle": "\ue25d", "delete_outline": "\ue92e", "check_circle": "\ue86c",
        "download_done": "\uf091", "file_download": "\ue2c4", "update": "\ue923", "timer": "\ue425",
        "draw": "\ue746", "text_fields": "\ue262", "note_add": "\ue89c", "undo": "\ue166",
        "auto_fix_normal": "\ue664",
        "flight": "\ue539", "arrow_forward": "\ue5c8", "route": "\ueacd"
    })

    textFormat: Text.PlainText
    text: glyphs[name] !== undefined ? glyphs[name] : ""
    font.family: Theme.iconFontFamily
    font.pixelSize: size
    color: Colors.text
    verticalAlignment: Text.AlignVCenter
    horizontalAlignment: Text.AlignHCenter
}
