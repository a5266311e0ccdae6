package org.libsdl.app;

import android.content.Intent;
import brickshot.test.Calls;

/** Stand-in for the player's activity: it starts activities and hands out its class loader. */
public class SDLActivity {
    public ClassLoader getClassLoader() { return SDLActivity.class.getClassLoader(); }

    public void startActivity(Intent intent) {
        Calls.add("org.libsdl.app.SDLActivity", "startActivity", "(Landroid/content/Intent;)V", this, intent);
    }

    @Override public String toString() { return "the activity"; }
}
