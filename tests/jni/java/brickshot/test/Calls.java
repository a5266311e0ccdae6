package brickshot.test;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/** What the stand-in classes were asked to do, in order: one line per call. */
public final class Calls {
    private static final List<String> calls = new ArrayList<>();
    private static int objects = 0;

    private Calls() {}

    /** Records one call: its class, name and JNI signature, then its arguments. */
    public static void add(String owner, String method, String signature, Object... args) {
        StringBuilder line = new StringBuilder(owner + "." + method + signature);
        for (Object a : args) line.append(' ').append(a instanceof String ? "\"" + a + "\"" : String.valueOf(a));
        calls.add(line.toString());
    }

    /** A number for a new stand-in object, counted from 1 since the last take(). */
    public static int number() { return ++objects; }

    /** The calls since the last take(), one a line, as UTF-8; the object numbers start again. */
    public static byte[] take() {
        String all = String.join("\n", calls);
        calls.clear();
        objects = 0;
        return all.getBytes(StandardCharsets.UTF_8);
    }
}
