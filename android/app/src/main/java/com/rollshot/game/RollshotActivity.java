package com.rollshot.game;

import android.content.res.AssetManager;
import android.os.Bundle;
import android.util.Log;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

import org.libsdl.app.SDLActivity;

/**
 * The game's activity. SDL runs the native game (libmain.so) on its own thread and turns touches,
 * the back button and the app's lifecycle into SDL events; the game pauses when the app goes to
 * the background. The game reads its content from files, so the packaged content is copied out
 * of the APK once per version into the app's private files, and the game is told where it is.
 */
public class RollshotActivity extends SDLActivity {
    private static final String TAG = "Rollshot";
    private File contentDir;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        contentDir = new File(getFilesDir(), "assets");
        try {
            unpackContent();
        } catch (IOException e) {
            Log.e(TAG, "could not unpack the game's content: " + e);
        }
        super.onCreate(savedInstanceState);
    }

    @Override
    protected String[] getLibraries() {
        return new String[] {"c++_shared", "SDL2", "main"};
    }

    @Override
    protected String[] getArguments() {
        // Progress is kept in SDL's preference path (the app's private storage), as on a desktop.
        return new String[] {"--assets", contentDir.getAbsolutePath()};
    }

    private void unpackContent() throws IOException {
        String version = String.valueOf(getPackageManager().getPackageInfo(getPackageName(), 0)
                .lastUpdateTime);
        File stamp = new File(contentDir, ".unpacked");
        if (stamp.exists() && version.equals(readAll(stamp))) {
            return;
        }
        deleteTree(contentDir);
        copyTree(getAssets(), "", contentDir);
        try (OutputStream out = new FileOutputStream(stamp)) {
            out.write(version.getBytes("UTF-8"));
        }
    }

    private static void copyTree(AssetManager assets, String path, File target) throws IOException {
        String[] children = assets.list(path);
        if (children == null || children.length == 0) {
            target.getParentFile().mkdirs();
            try (InputStream in = assets.open(path); OutputStream out = new FileOutputStream(target)) {
                byte[] buffer = new byte[64 * 1024];
                for (int n; (n = in.read(buffer)) > 0; ) {
                    out.write(buffer, 0, n);
                }
            }
            return;
        }
        target.mkdirs();
        for (String child : children) {
            copyTree(assets, path.isEmpty() ? child : path + "/" + child, new File(target, child));
        }
    }

    private static void deleteTree(File file) {
        File[] children = file.listFiles();
        if (children != null) {
            for (File child : children) {
                deleteTree(child);
            }
        }
        file.delete();
    }

    private static String readAll(File file) throws IOException {
        try (InputStream in = new java.io.FileInputStream(file)) {
            return new String(in.readAllBytes(), "UTF-8");
        }
    }
}
