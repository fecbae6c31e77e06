package kr.co.quenvale;

import kr.co.quenvale.tumbleroo.desktop.Desktop;
import kr.co.quenvale.tumbleroo.desktop.PropertyStore;

/** Typed properties that survive restarts, kept by the desktop store. */
public final class QVGameProperty {
    private QVGameProperty() {}

    private static PropertyStore store(String method, Object... args) {
        Desktop d = Desktop.get();
        d.calls.enter("QVGameProperty." + method, args);
        return d.properties;
    }

    public static void setBool(String key, boolean value) {
        store("setBool", key, value).put(key, 'b', Boolean.toString(value));
    }

    public static void setString(String key, String value) {
        PropertyStore s = store("setString", key, value);
        if (value != null) s.put(key, 's', value);
    }

    public static void setInt(String key, int value) {
        store("setInt", key, value).put(key, 'i', Integer.toString(value));
    }

    public static void setDouble(String key, double value) {
        store("setDouble", key, value).put(key, 'd', Double.toString(value));
    }

    public static boolean getBool(String key, boolean defaultValue) {
        String v = store("getBool", key, defaultValue).get(key, 'b');
        return v == null ? defaultValue : Boolean.parseBoolean(v);
    }

    public static String getString(String key, String defaultValue) {
        String v = store("getString", key, defaultValue).get(key, 's');
        return v == null ? defaultValue : v;
    }

    public static int getInt(String key, int defaultValue) {
        String v = store("getInt", key, defaultValue).get(key, 'i');
        try {
            return v == null ? defaultValue : Integer.parseInt(v);
        } catch (NumberFormatException e) {
            return defaultValue;
        }
    }

    public static double getDouble(String key, double defaultValue) {
        String v = store("getDouble", key, defaultValue).get(key, 'd');
        try {
            return v == null ? defaultValue : Double.parseDouble(v);
        } catch (NumberFormatException e) {
            return defaultValue;
        }
    }
}
