package android.net;

import android.os.Parcelable;
import brickshot.test.Calls;

/** Stand-in for Android's address parser. */
public final class Uri implements Parcelable, Comparable<Uri> {
    private final String text;

    private Uri(String text) { this.text = text; }

    public static Uri parse(String text) {
        Calls.add("android.net.Uri", "parse", "(Ljava/lang/String;)Landroid/net/Uri;", text);
        return new Uri(text);
    }

    @Override public int compareTo(Uri other) { return text.compareTo(other.text); }
    @Override public String toString() { return "Uri(" + text + ")"; }
}
