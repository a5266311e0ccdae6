package android.content;

import android.os.Parcelable;
import brickshot.test.Calls;
import java.io.Serializable;

/** Stand-in for Android's intent, with the overloads a caller has to choose among. */
public class Intent implements Parcelable {
    public static final String ACTION_SEND = "android.intent.action.SEND";
    public static final String EXTRA_STREAM = "android.intent.extra.STREAM";
    public static final String EXTRA_TEXT = "android.intent.extra.TEXT";
    private final int number;
    private final Intent target;

    public Intent() {
        this((Intent) null);
        Calls.add("android.content.Intent", "<init>", "()V");
    }

    private Intent(Intent target) {
        this.number = Calls.number();
        this.target = target;
    }

    public Intent(String action) {
        this((Intent) null);
        Calls.add("android.content.Intent", "<init>", "(Ljava/lang/String;)V", action);
    }

    public Intent setAction(String action) {
        Calls.add("android.content.Intent", "setAction", "(Ljava/lang/String;)Landroid/content/Intent;", this, action);
        return this;
    }

    public Intent setType(String type) {
        Calls.add("android.content.Intent", "setType", "(Ljava/lang/String;)Landroid/content/Intent;", this, type);
        return this;
    }

    public Intent putExtra(String name, String value) {
        Calls.add("android.content.Intent", "putExtra", "(Ljava/lang/String;Ljava/lang/String;)Landroid/content/Intent;", this, name, value);
        return this;
    }

    public Intent putExtra(String name, CharSequence value) {
        Calls.add("android.content.Intent", "putExtra", "(Ljava/lang/String;Ljava/lang/CharSequence;)Landroid/content/Intent;", this, name, value);
        return this;
    }

    public Intent putExtra(String name, Serializable value) {
        Calls.add("android.content.Intent", "putExtra", "(Ljava/lang/String;Ljava/io/Serializable;)Landroid/content/Intent;", this, name, value);
        return this;
    }

    public Intent putExtra(String name, Parcelable value) {
        Calls.add("android.content.Intent", "putExtra", "(Ljava/lang/String;Landroid/os/Parcelable;)Landroid/content/Intent;", this, name, value);
        return this;
    }

    public Intent putExtra(String name, int value) {
        Calls.add("android.content.Intent", "putExtra", "(Ljava/lang/String;I)Landroid/content/Intent;", this, name, value);
        return this;
    }

    public Intent putExtra(String name, long value) {
        Calls.add("android.content.Intent", "putExtra", "(Ljava/lang/String;J)Landroid/content/Intent;", this, name, value);
        return this;
    }

    public static Intent createChooser(Intent target, CharSequence title) {
        Calls.add("android.content.Intent", "createChooser", "(Landroid/content/Intent;Ljava/lang/CharSequence;)Landroid/content/Intent;", target, title);
        return new Intent(target);
    }

    @Override public String toString() {
        return target == null ? "Intent#" + number : "Chooser#" + number + "(" + target + ")";
    }
}
